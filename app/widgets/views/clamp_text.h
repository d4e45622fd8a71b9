#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

namespace orvo {

// What a ClampText shows of a text: `shown`, and whether it was cut (then a bold accent "…"
// follows and a click opens the whole text).
struct ClampedText {
    QString shown;
    bool cut = false;

    bool operator==(const ClampedText&) const = default;
};

inline constexpr int kClampWordReach = 12;

// The trimmed text ("—" when empty); longer than `maxChars` UTF-16 units it is cut there, and
// back to its last space when that lies at `maxChars` − `wordReach` or later, without trailing
// blanks.
ClampedText clampText(const QString& text, int maxChars, int wordReach = kClampWordReach);

// The whole of a clamped text, selectable, in a dialog with one "OK" button (at most 460 wide).
[[nodiscard]] QCoro::Task<> showWholeText(QWidget* context, QString whole);

// One line of text limited to a number of characters. A cut text ends in a bold "…" in the accent
// colour and opens in full, selectable, in a dialog on a click.
class ClampText : public QWidget {
    Q_OBJECT
public:
    ClampText(const QString& text, int maxChars, QWidget* parent = nullptr);
    ClampText(const QString& text, int maxChars, int wordReach, QWidget* parent);

    QString text() const { return m_text; }
    const ClampedText& clamped() const { return m_clamped; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString m_text;
    ClampedText m_clamped;
    bool m_doubleClicked = false;
};

}  // namespace orvo
