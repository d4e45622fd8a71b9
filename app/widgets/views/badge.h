#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace orvo {

// A small counter bubble (white text on a colour, red by default). A count of 0 or less hides it;
// counts above 99 read "99+". Attached to another widget it sits on that widget's top-right
// corner and follows its size.
class Badge : public QWidget {
    Q_OBJECT
public:
    explicit Badge(QWidget* parent = nullptr);

    // A badge over the top-right corner of `target` (as its child).
    static Badge* attachTo(QWidget* target, int count = 0);
    static QString countText(int count);

    void setCount(int count);
    int count() const { return m_count; }
    // A text instead of a count (shown while not empty).
    void setText(const QString& text);
    QString text() const { return m_text; }
    void setColour(const QColor& colour);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    int m_count = 0;
    QString m_text;
    QColor m_colour;
    QPointer<QWidget> m_target;
};

}  // namespace orvo
