#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <optional>

namespace orvo {

// One of the title bar's window buttons: 42 × 44 with an icon. Hovered (or focused from the
// keyboard) it takes the hover colour with a white icon when it has one, else a light tint on
// dark themes and a dark one on light themes with the icon in the text colour.
class WinBtn : public QAbstractButton {
    Q_OBJECT
public:
    explicit WinBtn(QString icon, std::optional<QColor> hoverColour = std::nullopt, int iconSize = 15,
                    QWidget* parent = nullptr);

    bool hovered() const { return m_hovered; }
    // What the button shows now.
    QColor backgroundColour() const;
    QColor iconColour() const;

    QSize sizeHint() const override { return {42, 44}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool lit() const { return m_hovered || hasFocus(); }

    QString m_icon;
    std::optional<QColor> m_hoverColour;
    int m_iconSize;
    bool m_hovered = false;
};

}  // namespace orvo
