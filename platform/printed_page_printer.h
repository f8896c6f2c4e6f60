#pragma once

#include "platform/printed_page.h"

#include <QMarginsF>
#include <QPageSize>

#include <memory>
#include <vector>

class QPainter;
class QPrinter;

namespace platform {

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

    explicit PrinterPage(const QString& pdfPath, Output output = Output::PrinterOrPdf);
    ~PrinterPage() override;

    // The PDF file the document is written to; empty when it goes to a printer.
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
    double dotsPerMillimetre() const;
    QFont qtFont(const PageFont& font) const;
    QPen qtPen(const QColor& colour, int width) const;
    void replay(QPainter& painter, const PageOperation& op);

    std::unique_ptr<QPrinter> printer_;
    std::vector<PageOperation> pending_; // the document under way
    bool cancelled_ = false;
};

} // namespace platform
