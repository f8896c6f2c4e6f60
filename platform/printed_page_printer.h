#pragma once

#include "platform/printed_page.h"

#include <QPainter>

#include <memory>

class QPrinter;

namespace platform {

// A page on the printer through QPainter. With no printer installed, or when asked to, the
// document goes to a PDF file instead; pdfPath() then tells where, for the user.
class PrinterPage : public PrintedPage {
public:
    enum class Output {
        PrinterOrPdf, // the default printer when there is one, else the PDF file
        Pdf,          // always the PDF file
    };

    explicit PrinterPage(const QString& pdfPath, Output output = Output::PrinterOrPdf);
    ~PrinterPage() override;

    // The PDF file the document is written to; empty when it goes to a printer.
    QString pdfPath() const;

    double width() const override;
    double height() const override;
    void setLandscape(bool landscape) override;

protected:
    Size measure(const QString& text, const PageFont& font) const override;
    void drawText(double x, double y, const QString& text, const PageFont& font,
                  const QColor& colour) override;
    void drawLine(double x1, double y1, double x2, double y2, const Pen& pen) override;
    void drawRectangle(double x1, double y1, double x2, double y2, const Pen& pen) override;
    void startNewPage() override;
    bool finishDocument() override;

private:
    bool started();
    double dotsPerMillimetre() const;
    QFont qtFont(const PageFont& font) const;
    QPen qtPen(const Pen& pen) const;

    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    bool failed_ = false; // the document could not be started; its drawings are dropped
};

} // namespace platform
