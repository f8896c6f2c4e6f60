#pragma once

#include <QColor>
#include <QString>

namespace platform {

struct PageFont {
    QString name;     // empty: the output's default face
    double size = 10; // points
    bool bold = false;
    bool italic = false;
};

// One drawing operation as a page keeps it until its document ends (a recording page for good),
// coordinates in millimetres.
struct PageOperation {
    enum class Kind { Text, Line, Rectangle, NewPage, EndDoc, Abort };
    Kind kind = Kind::Text;
    double x1 = 0; // text: its top-left corner
    double y1 = 0;
    double x2 = 0; // lines and rectangles: the second point
    double y2 = 0;
    QString text{};
    PageFont font{};  // texts
    QColor colour{};  // texts, lines and rectangles
    int penWidth = 0; // lines and rectangles, dots of 1/600 inch
};

// A sheet to print on, in millimetres from the top-left corner of the printable area (x to the
// right, y downwards), with a current position, font, colour and pen width that the drawing
// operations use and move as the programs' print routines expect:
// - print() puts the text's top-left corner at the current position, then moves to the start of
//   the next line (x 0, y below the text);
// - line() and rectangle() leave the current position at their second point, so lineTo() goes
//   on from there.
// Drawing starts the document; endDoc() ends it and sends it out, after which the next drawing
// starts a new document. abortDoc() drops the document under way instead: nothing of it is
// printed or written.
class PrintedPage {
public:
    virtual ~PrintedPage() = default;

    // Size of the printable area in the current orientation, millimetres.
    virtual double width() const = 0;
    virtual double height() const = 0;
    // Takes effect for the next document (call it before drawing).
    virtual void setLandscape(bool landscape) = 0;

    double currentX() const { return x_; }
    double currentY() const { return y_; }
    void setCurrentX(double x) { x_ = x; }
    void setCurrentY(double y) { y_ = y; }
    void setPosition(double x, double y);

    const PageFont& font() const { return font_; }
    void setFontName(const QString& name) { font_.name = name; }
    void setFontSize(double points) { font_.size = points; }
    void setBold(bool bold) { font_.bold = bold; }
    void setItalic(bool italic) { font_.italic = italic; }

    // Colour of texts and of lines drawn without a colour of their own.
    QColor foreColor() const { return foreColor_; }
    void setForeColor(const QColor& colour) { foreColor_ = colour; }
    // Pen width in printer dots of 1/600 inch (at least 1).
    int drawWidth() const { return drawWidth_; }
    void setDrawWidth(int dots) { drawWidth_ = dots < 1 ? 1 : dots; }

    // Printed size of a text in the current font, millimetres.
    double textWidth(const QString& text) const { return measure(text, font_).width; }
    double textHeight(const QString& text) const { return measure(text, font_).height; }

    void print(const QString& text);
    // The same at a place: the position set to (x, y) first.
    void printAt(double x, double y, const QString& text) {
        setPosition(x, y);
        print(text);
    }
    void line(double x1, double y1, double x2, double y2);
    void line(double x1, double y1, double x2, double y2, const QColor& colour);
    void lineTo(double x, double y);                            // from the current position
    void rectangle(double x1, double y1, double x2, double y2); // unfilled
    void rectangle(double x1, double y1, double x2, double y2, const QColor& colour);
    void newPage();
    // Ends the document; false when it could not be produced.
    bool endDoc();
    // Abandons the document under way; the next drawing starts a new one.
    void abortDoc();
    // The last document was cancelled by the printer or its driver instead of being printed.
    virtual bool cancelled() const { return false; }
    // The PDF file documents are written to; empty when they go to a printer or nowhere.
    virtual QString pdfPath() const { return {}; }

protected:
    struct Size {
        double width = 0;  // mm
        double height = 0; // mm
    };
    struct Pen {
        QColor colour;
        int width = 1; // dots of 1/600 inch
    };
    virtual Size measure(const QString& text, const PageFont& font) const = 0;
    virtual void drawText(double x, double y, const QString& text, const PageFont& font,
                          const QColor& colour) = 0;
    virtual void drawLine(double x1, double y1, double x2, double y2, const Pen& pen) = 0;
    virtual void drawRectangle(double x1, double y1, double x2, double y2, const Pen& pen) = 0;
    virtual void startNewPage() = 0;
    virtual bool finishDocument() = 0;
    virtual void abandonDocument() = 0;

private:
    Pen pen(const QColor& colour) const { return {colour, drawWidth_}; }

    double x_ = 0; // mm
    double y_ = 0; // mm
    PageFont font_;
    QColor foreColor_ = Qt::black;
    int drawWidth_ = 1;
};

} // namespace platform
