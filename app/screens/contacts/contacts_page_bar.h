#pragma once

#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvo {

class ContactsState;
class FlowLayout;

// The page bar of the contact lists: the page-size choice, the first / previous / numbered /
// next / last buttons over a window of five pages, the go-to box and the position text. Its
// parts wrap onto further lines when the width is short.
class ContactsPageBar : public QWidget {
    Q_OBJECT
public:
    explicit ContactsPageBar(ContactsState* state, QWidget* parent = nullptr);

    // Rebuilds from the list state.
    void render();

    // The numbered buttons' texts, "…" included, in order (tests, screenshots).
    QStringList pageButtonTexts() const;

private:
    void goToPage();

    ContactsState* m_state;
    FlowLayout* m_flow;
    QLabel* m_perPage;
    QComboBox* m_sizes;
    QWidget* m_pages;
    QWidget* m_goTo;
    QLineEdit* m_goToBox;
    QPushButton* m_go;
    QLabel* m_position;
    QList<qint64> m_shownKey;  // page, pages, loading and theme the buttons were made for
};

}  // namespace orvo
