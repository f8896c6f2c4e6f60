#pragma once

#include "platform/printed_page.h"

#include <QDateTime>
#include <QMarginsF>
#include <QPageSize>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPrinter;

namespace platform {

// A printout that goes to a PDF file when there is no printer: a new file in `folder`, named
// after `what` was printed and when, never one that exists.
struct PdfPrintout {
    QString folder;
    QString what; // "Group Log", "Calibration Report SN-0042"
};

// The one folder of printouts without a printer: the user's documents folder, or the home folder
// when there is none.
QString defaultPrintoutFolder();

// The file name of a printout of `what` made at `when`: "<what>_<yyyyMMdd-HHmmss>.pdf", blanks in
// `what` as "-" and any character that is neither a letter, a digit, "-" nor "_" as "_".
QString printoutFileName(const QString& what, const QDateTime& when);

// Makes the file of a printout in its folder (empty, so that no other printout takes the name)
// and returns its path: printoutFileName(), or with "-2", "-3", ... before ".pdf" where a file of
// that name exists. Empty, with the reason in `error`, when the folder cannot take it.
QString newPrintoutFile(const PdfPrintout& printout, const QDateTime& when, QString* error);

// A page on the printer through QPainter. With no printer installed, or when asked to, the
// document goes to a PDF file instead; pdfPath() then tells where, for the user.
//
// A document is kept until endDoc() and only then drawn on the printer or into the file, so an
// aborted document leaves neither a print job nor a file behind.
class PrinterPage : public PrintedPage {
public:
    enum class Output {
        PrinterOrPdf, // the default printer when there is one, else the PDF file
        Pdf,          // always the PDF file
    };

    // Into this PDF file, when the document goes to one.
    explicit PrinterPage(const QString& pdfPath, Output output = Output::PrinterOrPdf);
    // Into a new file of the printout, made when the document ends.
    explicit PrinterPage(PdfPrintout printout, Output output = Output::PrinterOrPdf);
    ~PrinterPage() override;

    // The PDF file the document is written to (a printout's once its document has ended); empty
    // when it goes to a printer.
    QString pdfPath() const override;
    // The printer's name; empty for the PDF file.
    QString printerName() const;

    // Paper and margins (millimetres) instead of the printer's or the PDF file's defaults; the
    // printable area becomes the paper less the margins. Call before drawing.
    void setPaper(const QPageSize& size, const QMarginsF& marginsMm);

    double width() const override;
    double height() const override;
    void setLandscape(bool landscape) override;
    bool cancelled() const override { return cancelled_; }

protected:
    Size measure(const QString& text, const PageFont& font) const override;
    void drawText(double x, double y, const QString& text, const PageFont& font,
                  const QColor& colour) override;
    void drawLine(double x1, double y1, double x2, double y2, const Pen& pen) override;
    void drawRectangle(double x1, double y1, double x2, double y2, const Pen& pen) override;
    void startNewPage() override;
    bool finishDocument() override;
    void abandonDocument() override;

private:
    // The PDF format when asked for or when no printer is installed (true), else the default
    // printer.
    bool choosePdf(Output output);
    double dotsPerMillimetre() const;
    QFont qtFont(const PageFont& font) const;
    QPen qtPen(const QColor& colour, int width) const;
    void replay(QPainter& painter, const PageOperation& op);

    std::unique_ptr<QPrinter> printer_;
    std::vector<PageOperation> pending_; // the document under way
    bool cancelled_ = false;
    std::optional<PdfPrintout> printout_; // a new file for each document
};

// The page a window prints a printout on: the default printer, or without one a new PDF file of
// the printout. Tests give the windows a factory of their own.
using PrintoutPageFactory = std::function<std::unique_ptr<PrintedPage>(const PdfPrintout&)>;
std::unique_ptr<PrintedPage> printerOrPdfPage(const PdfPrintout& printout);

} // namespace platform
