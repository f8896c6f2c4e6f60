#pragma once

#include <QPushButton>

// A push button whose caption wraps at word boundaries onto as many lines as its height holds,
// as a tall, narrow command button shows a two-word caption; a caption that does not fit even
// so is drawn in a smaller font, down to 6 points.
namespace multi_panel {

class WrappingButton : public QPushButton {
public:
    explicit WrappingButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace multi_panel
