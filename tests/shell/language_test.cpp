/*
 * Checks language support from the splitting of one line up to the language chosen at start-up.
 * The lower tests call GetKeyPart and applyLanguageText on plain strings and fresh records; the
 * upper ones start a frame, write .mlg files into the test's folder and pick a menu item. A choice
 * shows in four places that the tests compare: the global MStr, the frame's captions, the check
 * marks and the Language row in SYS. The fake panels count how often they are recaptioned.
 */
#include "tests/shell/fake_panel.h"
#include "tests/shell/shell_fixture.h"

#include "shell/language.h"
#include "shell/language_file.h"

#include "tests/support/wait_until.h"

#include <QAction>
#include <QDir>
#include <QMenu>

namespace shell_test {
namespace {

// Part 0 is the text before the first ":" or "=" and part 1 the text after it, both trimmed.
// Without a separator, or with one as the last character, the tested part is empty, even the key
// in "MStr.Run =".
TEST(GetKeyPart, SplitsAtTheFirstSeparator) {
    struct Case {
        int which;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {1, "Address : 07", "07"},
        {1, "No Connection", ""},
        {0, "  MStr.OK = OK", "MStr.OK"},
        {1, "  MStr.OK = OK", "OK"},
        {0, "MStr.Run =", ""}, // the separator is the last character
        {1, "Location :", ""},
        {0, "MStr.Scale4_3 = Scale 4:3", "MStr.Scale4_3"},
        {1, "MStr.Scale4_3 = Scale 4:3", "Scale 4:3"},
        {1, "a:b=c", "b=c"}, // the first of ":" and "=" counts
        {0, "a=b:c", "a"},
        {1, "Address :  7  ", "7"},
        {2, "Address : 07", ""}, // any other part is empty
        {0, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefModule::GetKeyPart(c.which, c.text), QString(c.expected))
            << c.which << " of \"" << c.text << '"';
}

TEST(LanguageText, AppliesEntriesAsTheFileWritesThem) {
    struct Case {
        const char* file;
        // A pointer to member lets each row name the text that it checks.
        QString MStrRecord::*member;
        const char* expected;
    };
    // The value starts three characters after the key's end, the room for " = ". "MStr.Run" has 8
    // characters, so 11 are cut: "MStr.Run = Lauf" leaves "Lauf", but "MStr.Run=Lauf" leaves "uf".
    const Case cases[] = {
        {"MStr.Run = Lauf", &MStrRecord::Run, "Lauf"},
        {"MStr.Run=Lauf", &MStrRecord::Run, "uf"}, // the cut assumes one blank on each side
        {"MStr.Run =", &MStrRecord::Run, "Run"},   // ignored: the separator ends the field
        {"MStr.Scale4_3 = Scale 4:3", &MStrRecord::Scale4_3, "Scale 4:3"},
        {"MStr.run = x", &MStrRecord::Run, "Run"},               // ignored: letter case differs
        {"MStr.must_be =  muss", &MStrRecord::must_be, " muss"}, // the value is not trimmed
        {"MStr.Run = A,MStr.Stop = B", &MStrRecord::Stop, "B"},  // a comma ends a field
        {"MStr.Run = A, B", &MStrRecord::Run, "A"},
        {"MStr.Run = A\r\nMStr.Run = B\r\n", &MStrRecord::Run, "B"}, // the later entry wins
        {"; MStr.Run = x\nMStr.Runs = y\nRun", &MStrRecord::Run, "Run"},
        {"MStr.Colse_xls_file_Log = Zu", &MStrRecord::Colse_xls_file_Log, "Zu"},
        {"MStr.Width = <b>W</b>", &MStrRecord::Width, "<b>W</b>"},
    };
    for (const Case& c : cases) {
        // Each case starts from the English defaults, so an expected "Run" means that the entry
        // was ignored.
        MStrRecord texts;
        MenuCaptions captions;
        shell::applyLanguageText(c.file, texts, captions);
        EXPECT_EQ(texts.*c.member, QString(c.expected)) << c.file;
    }

    MStrRecord texts;
    MenuCaptions captions;
    // The result is the number of entries applied, here both.
    EXPECT_EQ(
        shell::applyLanguageText(
            "MDIFrm.MnuSC_S.Caption = Einzel\nMDIFrm.MnuSet.Caption = &Optionen", texts, captions),
        2);
    EXPECT_EQ(captions.MnuSC_S, "Einzel");
    EXPECT_EQ(captions.MnuSet, "&Optionen");
    EXPECT_EQ(captions.MnuSC_M, "Multi");
}

TEST(LanguageText, EveryKeyNamesItsMember) {
    // The fixed count makes the test fail when a text is added or dropped without its key.
    ASSERT_EQ(shell::mStrKeys().size(), 82u);
    for (const shell::MStrKey& key : shell::mStrKeys()) {
        MStrRecord texts;
        MenuCaptions captions;
        // Each key is applied to a fresh record, so a key tied to the wrong member leaves its own
        // member without the "x".
        shell::applyLanguageText(key.key + " = x", texts, captions);
        EXPECT_EQ(texts.*key.member, "x") << key.key.toStdString();
    }
    EXPECT_EQ(MStrRecord{}.UVL_Setting, "Voltage Upper Limit (UVL) Setting");
    // The leading blank is part of the default text.
    EXPECT_EQ(MStrRecord{}.must_be, " must be");
}

class LoadLanguageTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        startFrame(panels.factory());
    }
    // Gives the index of the one checked item, -1 if there is none and -2 if there are several.
    // Once -2 is set, further checked items keep it.
    int checkedItem() const {
        int checked = -1;
        for (int i = 0; i < frame->MnuSet_Language_M.size(); ++i)
            if (frame->MnuSet_Language_M[i]->isChecked())
                checked = checked == -1 ? i : -2;
        return checked;
    }
    FakePanels panels;
};

TEST_F(LoadLanguageTest, AFileReplacesTextsAndCaptionsAndTheIndexIsStored) {
    // The lines end in CR LF and the last value is UTF-8, so neither line ends nor multi-byte
    // characters may spoil a text.
    writeFile("cn.mlg", "MStr.Run = Lauf\r\nMDIFrm.MnuSC_S.Caption = Einzel\r\n"
                        "MStr.Stop = \xe5\x81\x9c\xe6\xad\xa2\r\n");
    frame->MnuSet_Language_M_Click(1);
    EXPECT_EQ(MStr.Run, "Lauf");
    EXPECT_EQ(MStr.Stop, QString::fromUtf8("\xe5\x81\x9c\xe6\xad\xa2"));
    // A text that the file does not name keeps its English wording.
    EXPECT_EQ(MStr.Step, "Step");
    EXPECT_EQ(frame->MnuSC_S->text(), "Einzel");
    EXPECT_EQ(checkedItem(), 1);
    EXPECT_EQ(storedSetting("Language"), "1");

    // Index 0 brings English back for the texts and captions that the file had replaced.
    frame->MnuSet_Language_M_Click(0);
    EXPECT_EQ(MStr.Run, "Run");
    EXPECT_EQ(frame->MnuSC_S->text(), "Single");
    EXPECT_EQ(checkedItem(), 0);
    EXPECT_EQ(storedSetting("Language"), "0");
}

// A language file that is missing changes nothing but the check mark; one that cannot be used
// is reported as well. Either way the program goes on with the texts it has.
TEST_F(LoadLanguageTest, AFileThatCannotBeUsedLeavesTheTexts) {
    // A first language is loaded so that the texts differ from the defaults; otherwise a fall back
    // to English would look the same as texts left alone.
    writeFile("cn.mlg", "MStr.Run = Lauf\n");
    frame->MnuSet_Language_M_Click(1);
    ASSERT_EQ(MStr.Run, "Lauf");

    struct Case {
        const char* name;
        std::function<void()> prepare;
        bool reported;
    };
    // The damaged file holds bytes that are not valid UTF-8, and the unreadable one is a folder of
    // that name, which cannot be opened as a file.
    const Case cases[] = {
        {"missing", [] {}, false},
        {"damaged", [&] { writeFile("tw.mlg", "MStr.Run = \xff\xfe\xc3(\n"); }, true},
        {"unreadable", [&] { ASSERT_TRUE(QDir(folder.path()).mkdir("tw.mlg")); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left a file or a folder, and each of the two calls removes only
        // its own kind.
        QFile::remove(path("tw.mlg"));
        QDir(folder.path()).rmdir("tw.mlg");
        c.prepare();
        dialogs.clearRecord();
        if (c.reported)
            dialogs.answer(platform::Answer::Ok);

        frame->MnuSet_Language_M_Click(2);
        EXPECT_EQ(checkedItem(), 2);
        EXPECT_EQ(MStr.Run, "Lauf");
        // The check mark has moved to 2, but the stored index still names the last language that
        // loaded.
        EXPECT_EQ(storedSetting("Language"), "1");
        EXPECT_EQ(endedWith, std::nullopt);
        ASSERT_EQ(dialogs.messages().size(), c.reported ? 1 : 0);
        if (c.reported) {
            EXPECT_TRUE(dialogs.messages().first().text.contains(path("tw.mlg")));
        }
    }
}

TEST_F(LoadLanguageTest, OnlyOpenPanelsAreRecaptioned) {
    // The click handler is a coroutine, so it is run to its end before the panel counts as open.
    test_support::runTask(frame->MnuSC_S_Click());
    DefModule::LoadLanguage(0);
    EXPECT_EQ(panels.single->recaptions, 1);

    test_support::runTask(frame->MnuSC_M_Click());
    DefModule::LoadLanguage(0);
    // The count stays at 1, which shows that the single panel was no longer open once the multi
    // panel had been opened.
    EXPECT_EQ(panels.single->recaptions, 1);
    EXPECT_EQ(panels.multi->recaptions, 1);
}

TEST_F(LoadLanguageTest, ALanguageIndexThatCannotBeStoredEndsTheProgram) {
    // The trigger makes each update of a SYS row fail with this text, which must then turn up in
    // the message. Index 0 is chosen next, so that storing it is the step that fails.
    execute("CREATE TRIGGER refuse BEFORE UPDATE ON SYS BEGIN SELECT RAISE(ABORT, "
            "'the file is read-only'); END");
    dialogs.answer(platform::Answer::Ok);
    frame->MnuSet_Language_M_Click(0);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().text.contains("read-only"));
    EXPECT_EQ(endedWith, 1);
}

TEST_F(LoadLanguageTest, AnIndexOutsideTheListChangesNoTextButIsStored) {
    // Set by hand so that a reset to English would be noticed.
    MStr.Run = QStringLiteral("Lauf");
    // The list has the indexes 0 to 2, so 5 matches no item and leaves none checked.
    DefModule::LoadLanguage(5);
    EXPECT_EQ(MStr.Run, "Lauf");
    EXPECT_EQ(checkedItem(), -1);
    EXPECT_EQ(storedSetting("Language"), "5");
}

// The build without the Language submenu shows English and reads no language file; the build
// with it shows the submenu and applies the stored language.
TEST_F(ShellTest, StartUpInstallsTheLanguageOfTheBuild) {
    // The file is there from the first start, so English in the first two starts cannot come from
    // a missing file.
    writeFile("cn.mlg", "MStr.Run = Lauf\nMDIFrm.MnuSC.Caption = &Versorgung\n");
    startFrame();
    EXPECT_EQ(MStr.Run, "Run");
    EXPECT_FALSE(frame->MnuSet_Language->menuAction()->isVisible());
    EXPECT_TRUE(frame->MnuSet_Language_M[0]->isChecked());
    frame->MnuSet_Language_M_Click(1); // as an earlier run of the other build left it
    stopFrame();

    startFrame();
    EXPECT_EQ(MStr.Run, "Run");
    EXPECT_EQ(frame->MnuSC->title(), "Supply &Connect");
    // The start without the submenu has overwritten the 1 stored by the click above.
    EXPECT_EQ(storedSetting("Language"), "0");
    // Stores 1 again, this time for a start that has the submenu and must apply it.
    frame->MnuSet_Language_M_Click(1);
    stopFrame();

    // Set before the start, since the frame takes the setting up while it starts.
    shell::programSettings().languageMenuOn = true;
    startFrame();
    EXPECT_TRUE(frame->MnuSet_Language->menuAction()->isVisible());
    QStringList items;
    for (QAction* item : frame->MnuSet_Language_M)
        items << item->text();
    EXPECT_EQ(items, QStringList({"English", "Chinese Simplified", "Chinese Traditional"}));
    EXPECT_TRUE(frame->MnuSet_Language_M[1]->isChecked());
    EXPECT_EQ(MStr.Run, "Lauf");
    EXPECT_EQ(frame->MnuSC->title(), "&Versorgung");
    EXPECT_EQ(storedSetting("Language"), "1");
}

TEST_F(ShellTest, WithTheSubmenuAMissingOrUnreadableLanguageRowGivesEnglish) {
    startFrame();
    execute("DELETE FROM SYS WHERE Object = 'Language'");
    stopFrame();
    shell::programSettings().languageMenuOn = true;
    writeFile("cn.mlg", "MStr.Run = Lauf\n");

    // The empty entry stands for the deleted row and runs no statement. That round's start writes
    // the row back as "0", which gives the second round a row to set to "x".
    for (const char* stored : {"", "x"}) {
        if (*stored)
            execute(QStringLiteral("UPDATE SYS SET Property = '%1' WHERE Object = 'Language'")
                        .arg(stored));
        stopFrame();
        startFrame();
        // A usable cn.mlg is present, so "Run" shows that the bad row was not taken for index 1.
        EXPECT_EQ(MStr.Run, "Run") << stored;
        EXPECT_TRUE(frame->MnuSet_Language_M[0]->isChecked());
        EXPECT_EQ(storedSetting("Language"), "0");
    }
}

} // namespace
} // namespace shell_test
