/*
 * One macro list holds the translatable texts and is expanded with different helper macros: here
 * into the members of MStrRecord with their defaults, in m_str.cpp into the table of keys. A new
 * row therefore brings the member, its English text and its key together. A language load works on
 * a copy of MStr: applyLanguageText() looks up the keys of the file and writes through the member
 * pointers stored beside them, and LoadLanguage then assigns the copy to MStr. MStr gives no
 * notice of a change, so a window that already shows a text has to fetch it again.
 */
#pragma once

#include <QString>

#include <span>

// The program-wide record of every screen text that can change with the language. Each member's
// built-in value is its English text; a language file replaces members by key, the key being the
// member's name with "MStr." in front ("MStr.Run"). The member names are kept exactly as the
// language files spell them, typing errors included.

// Every member in the order of the record: name, English text.
#define VKT_MSTR_MEMBERS(X)                                                                        \
    X(Data_Log_Sampling_Time, "Data Log Sampling Time")                                            \
    X(UVL_Setting, "Voltage Upper Limit (UVL) Setting")                                            \
    X(Address, "Address")                                                                          \
    X(AutoScan_Connect, "AutoScan Connect")                                                        \
    X(Cancel, "Cancel")                                                                            \
    X(Clear_Table, "Clear Table")                                                                  \
    X(Click_to_Output_On, "Click to Output On")                                                    \
    X(Click_to_Output_Off, "Click to Output Off")                                                  \
    X(Close, "Close")                                                                              \
    X(Colse_xls_file_Log, "Colse file Log of xls type")                                            \
    X(Connect, "Connect")                                                                          \
    X(Current, "Current")                                                                          \
    X(Data_Log, "Data Log")                                                                        \
    X(Default, "Default")                                                                          \
    X(Delete_for_data_of_VKT, "Delete for data of VKT")                                            \
    X(Delete_Table, "Delete Table")                                                                \
    X(Delete_Log, "Delete Log")                                                                    \
    X(Description, "Description")                                                                  \
    X(Enter_TableNErr, "Enter table name format error !")                                          \
    X(Save_a_file_of_xls_type, "Export to .xls file")                                              \
    X(Height, "Height:")                                                                           \
    X(Internal_Preset_Memory, "Internal Preset Memory")                                            \
    X(External_Timed_Program, "External Timed Program")                                            \
    X(Internal_Timed_Program, "Internal Timed Program")                                            \
    X(Left_Click, "Left Click")                                                                    \
    X(Location, "Location")                                                                        \
    X(Log, "Log")                                                                                  \
    X(Log_Description, "Log Description")                                                          \
    X(Log_Name, "Log Name")                                                                        \
    X(Log_Sampling, "Log Sampling")                                                                \
    X(Log_Thumbnails_Setup, "Log Thumbnails Setup")                                                \
    X(Watt, "Watt")                                                                                \
    X(must_be, " must be")                                                                         \
    X(digit_of_precision, "digit of precision .")                                                  \
    X(and1, "and")                                                                                 \
    X(MaxC, "MaxC")                                                                                \
    X(MaxV, "MaxV")                                                                                \
    X(Minute, "Minute")                                                                            \
    X(MsgboxFileLog, "Sorry ! The file isn't a 'Data Log' table .")                                \
    X(MsgboxFileMem, "Sorry ! The file isn't a 'Internal Preset Memory' table .")                  \
    X(MsgboxFileExt, "Sorry ! The file isn't a 'External Timed Program' table .")                  \
    X(MsgboxFilePro, "Sorry ! The file isn't a 'Internal Timed Program' table .")                  \
    X(Multi_Alleyway_Display, "Multi Alleyway Display")                                            \
    X(Multi_PS_Connect_Setup, "Multi Power Suppply Connect Setup")                                 \
    X(No_Connection, "No Connection")                                                              \
    X(Now_Sampling, "Now Sampling")                                                                \
    X(OK, "OK")                                                                                    \
    X(Open_a_file_of_xls_type, "Open .xls file")                                                   \
    X(Output_On, "Output On")                                                                      \
    X(Output_Terminal_Status, "Output Terminal Status When PS Switch ON")                          \
    X(Preset, "Preset")                                                                            \
    X(Print_Table, "Print Table")                                                                  \
    X(Print_Log, "Print Log")                                                                      \
    X(Print1, "Print")                                                                             \
    X(Read_Fro_PS, "Read Fro PS")                                                                  \
    X(Right_Click, "Right Click")                                                                  \
    X(Run, "Run")                                                                                  \
    X(Running_Cycle, "Running Cycle")                                                              \
    X(Sample, "Sample")                                                                            \
    X(Save, "Save")                                                                                \
    X(Save_Log, "Save Log")                                                                        \
    X(Save_Table, "Save Table")                                                                    \
    X(Save_To_PS, "Save To PS")                                                                    \
    X(Scale4_3, "Scale 4:3")                                                                       \
    X(Second, "Second")                                                                            \
    X(Select, "Select")                                                                            \
    X(SetC, "SetC")                                                                                \
    X(SetV, "SetV")                                                                                \
    X(Setting, "Setting")                                                                          \
    X(Show_Digital, "Show Digital")                                                                \
    X(Show_Digital_and_Log, "Show Digital and Log")                                                \
    X(Show_Log, "Show Log")                                                                        \
    X(Single_Alleyway_Display, "Single Alleyway Display")                                          \
    X(Step, "Step")                                                                                \
    X(Stop, "Stop")                                                                                \
    X(Tabel_Description, "Tabel Description")                                                      \
    X(Tabel_Name, "Tabel Name")                                                                    \
    X(UVL, "UVL")                                                                                  \
    X(View, "View")                                                                                \
    X(Visible, "Visible")                                                                          \
    X(Voltage, "Voltage")                                                                          \
    X(Width, "Width:")

// A default-constructed record is the full set of English texts. MStr starts that way, and
// LoadLanguage assigns a fresh MStrRecord to return to English without a file. For languages 1 and
// 2 the file is applied over the present texts, so a key it lacks keeps the text it had, which may
// come from the language loaded before. If "tw.mlg" had no entry for MStr.Stop, loading it after
// "cn.mlg" would leave the text of "cn.mlg" in Stop.
struct MStrRecord {
// Turns one row into one member: X(Run, "Run") becomes QString Run = QStringLiteral("Run");. The
// name is used as an identifier, so it must be a valid C++ name and occur once in the list. A
// plain "and" could not stand there, since C++ reads it as an operator; the row is called and1.
// The English text must be a quoted literal, as QStringLiteral accepts nothing else.
#define VKT_MSTR_DECLARE(name, english) QString name = QStringLiteral(english);
    // The list is a single macro, so each of its rows except the last has to end in a backslash,
    // and a "//" comment inside it would swallow the rows that follow. The helper macro is removed
    // again below, while VKT_MSTR_MEMBERS stays defined because m_str.cpp expands it a second
    // time.
    VKT_MSTR_MEMBERS(VKT_MSTR_DECLARE)
#undef VKT_MSTR_DECLARE
};

// The texts every window reads; written only by DefModule::LoadLanguage.
inline MStrRecord MStr;

// The captions of the six frame menu entries that a language load sets, with their English texts.
struct MenuCaptions {
    // The "&" makes the next letter the keyboard access key, here Alt+C. Qt keeps the sign in the
    // title it returns, so it survives being read by MDIFrm::menuCaptions() and set again. A
    // caption from a language file needs its own "&" to have an access key.
    QString MnuSC = QStringLiteral("Supply &Connect");
    QString MnuSC_S = QStringLiteral("Single");
    QString MnuSC_M = QStringLiteral("Multi");
    QString MnuSC_Exit = QStringLiteral("Exit");
    // Its letter, S, has to differ from that of the other menu in the bar, or the key would be
    // ambiguous.
    QString MnuSet = QStringLiteral("&Setup");
    QString MnuSet_Comm = QStringLiteral("COMM Port Setup");
};

namespace shell {

// A language-file key and the member it sets.
struct MStrKey {
    // Compared as a whole and with case, so "mstr.run" finds nothing. It is generated from the
    // member's name: renaming a member also changes its key, and language files that still use the
    // old name no longer reach it.
    QString key; // "MStr.Run"
    // A pointer to member selects a place within any MStrRecord and is no address inside MStr.
    // This lets applyLanguageText() fill the working copy of LoadLanguage while MStr keeps its
    // texts until the copy is assigned.
    QString MStrRecord::*member;
};
// A type of its own, because a pointer to a member of MenuCaptions cannot be stored as one of
// MStrRecord. These pairs are written by hand: a further caption needs a member above, a row in
// menuCaptionKeys(), and a line each in MDIFrm::menuCaptions() and MDIFrm::setMenuCaptions().
struct MenuCaptionKey {
    QString key; // "MDIFrm.MnuSC_S.Caption"
    QString MenuCaptions::*member;
};

// The 82 text keys in the order of the record, and the 6 menu-caption keys.
std::span<const MStrKey> mStrKeys();
// These keys begin with "MDIFrm." and the text keys with "MStr.", so neither list can replace
// entries of the other when both are put into one hash.
std::span<const MenuCaptionKey> menuCaptionKeys();

} // namespace shell
