#pragma once

#include <QWidget>

namespace orvo {

// Marks a screen shown by openFormRoute: it holds only that screen, filling itself with it. A
// screen that can also stand as a page asks DialogHosted::of(this) whether to draw itself as a
// dialog (usually inside a DialogShell). The answer does not change while the screen lives.
class DialogHosted : public QWidget {
    Q_OBJECT
public:
    explicit DialogHosted(QWidget* parent = nullptr);

    // Puts `child` (owned from now on) inside, replacing the previous one.
    void setChild(QWidget* child);
    QWidget* child() const { return m_child; }

    // True when `widget` lies inside a DialogHosted, that is in a screen shown by openFormRoute.
    static bool of(const QWidget* widget);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_child = nullptr;
};

}  // namespace orvo
