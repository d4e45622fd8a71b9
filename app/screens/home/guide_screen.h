#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace orvo {

class ExpandableCard;

// A section's body as the card shows it: escaped, its line breaks kept, lines 1.45 apart.
QString guideBodyHtml(const QString& body);

// The page "userguide": the static user guide, one closed card per area of the sidebar.
class GuideScreen : public QWidget {
    Q_OBJECT
public:
    explicit GuideScreen(QWidget* parent = nullptr);

    const QList<ExpandableCard*>& cards() const { return m_cards; }

private:
    void build();

    QLabel* m_heading;
    QVBoxLayout* m_column;
    QList<ExpandableCard*> m_cards;
};

}  // namespace orvo
