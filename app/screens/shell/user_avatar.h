#pragma once

#include <QAbstractButton>
#include <QString>

namespace orvo {

// The signed-in user's initials in white on an accent-dark circle ("?" without a user). A
// button: the title bar's avatar opens the settings; the sidebar's sits in a clickable row.
class UserAvatar : public QAbstractButton {
    Q_OBJECT
public:
    UserAvatar(int radius, qreal textPx, QWidget* parent = nullptr);

    void setInitials(const QString& initials);
    QString initials() const { return text(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_radius;
    qreal m_textPx;
};

}  // namespace orvo
