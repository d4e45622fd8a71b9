#pragma once

#include <QCoroTask>
#include <QWidget>

class QLabel;

namespace orvo {

class CardGrid;
struct IntegrationCardDef;

// The page "integrations": one card per kind of outside account (e-mail, social and messaging,
// telephone), each opening that account page over the shell. It loads nothing itself.
class IntegrationsScreen : public QWidget {
    Q_OBJECT
public:
    explicit IntegrationsScreen(QWidget* parent = nullptr);

    // The columns for `available` pixels of cards: 3 from 980, 2 from 640, else 1.
    static int columnsFor(int available);
    // Gap between cards, across and down.
    static constexpr int kGap = 20;

    CardGrid* grid() const { return m_grid; }
    // The cards' definitions, in their order, with the texts of the current language.
    QList<IntegrationCardDef> cardDefs();

private:
    void render();
    [[nodiscard]] QCoro::Task<> openEmail();
    [[nodiscard]] QCoro::Task<> openSocial();
    [[nodiscard]] QCoro::Task<> openPhone();

    CardGrid* m_grid;
    QLabel* m_title;
    QLabel* m_subtitle;
};

}  // namespace orvo
