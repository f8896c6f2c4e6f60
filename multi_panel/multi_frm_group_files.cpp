// Group-log files and printed group logs.

#include "multi_panel/multi_frm.h"

#include "multi_panel/group_log_file.h"
#include "multi_panel/group_log_print.h"
#include "multi_panel/multi_frm_window.h"
#include "platform/dialogs.h"
#include "platform/printed_page_printer.h"
#include "shell/m_str.h"
#include "shell/printouts.h"
#include "shell/program_settings.h"
#include "table_store/xls_exchange.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QSignalBlocker>

// exportXlsFile is handed a callback that builds the file from the chosen slots. The callback
// yields either the finished bytes with their free texts or a failure text.
void MultiFrm::ExportGroupLogXls() {
    if (!window_)
        return;
    const auto content = [this]() -> table_store::xls::ExportFile {
        setBusyPointer(true);
        const std::array<bool, multi_panel::kSlots> chosen = output.selected();
        auto made = multi_panel::groupLogFile(state.Supply, chosen, state.SamplingInterval);
        // groupLogFile returns its failure as text; passed on as the content, it leaves the
        // reporting to the export.
        if (auto* failure = std::get_if<QString>(&made))
            return table_store::xls::FileContent(*failure);
        return {std::move(std::get<QByteArray>(made)),
                multi_panel::groupLogFreeTexts(state.Supply, chosen)};
    };
    // The file is written whole through a save file: a failure leaves the old file as it was.
    table_store::xls::exportXlsFile(window_,
                                    multi_panel::offeredGroupFileName(QDateTime::currentDateTime()),
                                    content, &dialogFileName_);
    // Switched off out here, so the pointer is restored however the export ended, whether or not
    // the callback ran.
    setBusyPointer(false);
}

void MultiFrm::OpenLogXls() {
    if (!window_)
        return;
    const auto chosen = table_store::xls::chooseXlsFile(window_, &dialogFileName_);
    // Besides a cancelled choice, this catches a window closed while the file dialog was open.
    if (!chosen || !window_)
        return;
    if (!chosen->error.isEmpty()) {
        platform::dialogs().message(window_, chosen->error, QString());
        return;
    }
    // The whole file is read and checked first: a file that fails changes nothing, so the live
    // view and its polling go on as they were.
    setBusyPointer(true);
    const auto parsed = multi_panel::parseGroupLogFile(chosen->bytes);
    if (const auto* failure = std::get_if<multi_panel::GroupFileFailure>(&parsed)) {
        setBusyPointer(false);
        platform::dialogs().message(window_, failure->message, QString());
        return;
    }
    const multi_panel::LoadedGroup& group = std::get<multi_panel::LoadedGroup>(parsed);
    // From here on state.Supply holds the file's data in place of the live readings.
    const multi_panel::AppliedGroup applied = multi_panel::applyLoadedGroup(group, state.Supply);
    // The connected count is set to the same number as the visible one, as the file view has no
    // separate connection state.
    state.ConnectedCount = applied.visible;
    state.VisibleCount = applied.visible;
    if (applied.firstAddress)
        SelectChannel(*applied.firstAddress);
    // A file without an interval leaves the present one in force. The list entry is selected in
    // both cases, so that it agrees with the state.
    if (group.interval)
        state.SamplingInterval = *group.interval;
    selectSamplingEntryOf(state.SamplingInterval);
    MultiFrmWindow& w = *window_;
    w.button(9)->setEnabled(false);
    w.button(16)->setEnabled(true);
    w.StatusPanels[8]->setText(MStr.Connect + QStringLiteral(":Non "));
    w.StatusPanels[9]->setText(MStr.Visible + QLatin1Char(':') +
                               QString::number(state.VisibleCount) + QLatin1Char(' '));
    w.StatusPanels[10]->setText(MStr.View + QStringLiteral(":xlsFile "));
    setBusyPointer(false);
    {
        // The list shows "(Close Table)" without its handler, which would undo the file view.
        const QSignalBlocker quiet(w.CmbTable);
        w.CmbTable->setCurrentIndex(0);
    }
    // Polling ends with the switch to the file, so that new readings are not mixed into the loaded
    // ones.
    TimerGETD.stop();
    ArrangeThumbnails();
}

// Prints the chosen slots as they stand at this moment. The print job holds a pointer to
// state.Supply rather than a copy, which is sufficient because it does not outlive this call.
void MultiFrm::PrintGroupLog() {
    const std::unique_ptr<platform::PrintedPage> page =
        printedPage(shell::printoutOf(QStringLiteral("Group Log")));
    multi_panel::GroupLogPrint print;
    print.supply = &state.Supply;
    print.chosen = output.selected();
    print.samplingInterval = state.SamplingInterval;
    print.now = QDateTime::currentDateTime();
    // A filled pdfPath means the page went to a PDF file, and the user is told where. After
    // printing on paper no message appears.
    if (!multi_panel::PrintGroupLog(*page, print))
        platform::dialogs().message(window_, QStringLiteral("The group log could not be printed."),
                                    QString());
    else if (!page->pdfPath().isEmpty())
        platform::dialogs().message(window_, shell::printedToPdfText(page->pdfPath()), QString());
}
