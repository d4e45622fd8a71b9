#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace orvo {

// A circle (radius 17) with up to two initials of a name, in one of six colours picked by the
// name's hash, on that colour at 20 %.
class InitialsAvatar : public QWidget {
    Q_OBJECT
public:
    explicit InitialsAvatar(const QString& name, QWidget* parent = nullptr);

    void setName(const QString& name);
    QString name() const { return m_name; }
    QString initials() const { return initialsOf(m_name); }
    QColor colour() const { return colourFor(m_name); }

    QSize sizeHint() const override;

    // The first letters (upper-cased) of the first two words of the trimmed name; "?" for a blank
    // name. A letter outside the basic plane is taken whole.
    static QString initialsOf(const QString& name);
    // Jenkins's one-at-a-time hash over the name's UTF-16 units exactly as given, cut to 30 bits;
    // 1 instead of 0.
    static quint32 nameHash(const QString& name);
    static int colourIndex(const QString& name);
    static QColor colourFor(const QString& name);

    static constexpr int kRadius = 17;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
};

}  // namespace orvo
