#pragma once

#include <QFrame>
#include <QList>
#include <QString>

#include <functional>

class QPainter;
class QScrollArea;

namespace orvo {

// One row of a ChoiceMenu: a header that cannot be chosen, or a choice with a painted leading
// mark, its text and a check mark when it is the current one.
struct ChoiceEntry {
    bool header = false;
    QString key;   // what choosing the row gives
    QString text;
    std::function<void(QPainter&, const QRect&)> paintLeading;  // drawn in a leadingSize box
    bool checked = false;
};

struct ChoiceMenuLook {
    int minWidth = 190;
    int maxHeight = 480;  // taller lists scroll
    int rowHeight = 36;
    int headerHeight = 26;
    QSize leadingSize{16, 16};
    int checkSize = 15;
    int gapAfterText = 14;
};

// The title bar's pop-up menus (theme, language): rows drawn to their own look, chosen with the
// mouse or with Up/Down and Enter; Escape or a click outside closes. Deletes itself on close.
class ChoiceMenu : public QFrame {
    Q_OBJECT
public:
    ChoiceMenu(QList<ChoiceEntry> entries, ChoiceMenuLook look, QWidget* parent = nullptr);

    // Opens under `anchor`, its left edge on the anchor's, kept on the anchor's screen.
    void popUpUnder(QWidget* anchor);

    const QList<ChoiceEntry>& entries() const { return m_entries; }
    const ChoiceMenuLook& look() const { return m_look; }
    // The row the keyboard or the pointer is on (-1: none).
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    // The row's area inside the list (tests click there).
    QRect rowRect(int index) const;
    QWidget* list() const { return m_list; }

    // Chooses row `index` (nothing for a header): emits chosen and closes.
    void choose(int index);

Q_SIGNALS:
    void chosen(const QString& key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class ChoiceList;
    void step(int direction);
    int rowAt(const QPoint& listPos) const;
    int rowHeight(int index) const;

    QList<ChoiceEntry> m_entries;
    ChoiceMenuLook m_look;
    QScrollArea* m_scroll;
    QWidget* m_list;
    int m_current = -1;
};

}  // namespace orvo
