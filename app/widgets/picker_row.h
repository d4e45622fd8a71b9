#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace orvo {

// One dense row of a picker's result list: an optional leading widget, a title and an optional
// subtitle. A click, Enter or Space activates it.
class PickerRow : public QWidget {
    Q_OBJECT
public:
    PickerRow(const QString& title, const QString& subtitle, QWidget* leading = nullptr, QWidget* parent = nullptr);

    QString title() const;
    QString subtitle() const;

Q_SIGNALS:
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_subtitle;
};

}  // namespace orvo
