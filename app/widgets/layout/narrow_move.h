#pragma once

#include <QObject>
#include <QPointer>

class QBoxLayout;
class QWidget;

namespace orvo {

class NarrowMoveGroup;

// Moves a widget of a row (a status pill beside a row's texts) to a second place (under those
// texts) while the row is narrower than what its wide form needs: the row's least width then, and
// `textRoom` for the texts that give way. Wide again, it goes back. The mover belongs to the row.
class NarrowMove : public QObject {
public:
    // The room a row's title keeps at least before its pill moves: a few words of it.
    static constexpr int kTextRoom = 96;

    NarrowMove(QWidget* row, QWidget* moved, QBoxLayout* narrowPlace, int narrowIndex, int textRoom = kTextRoom);

    bool isNarrow() const { return m_narrow; }
    // The room the row's texts keep before the widget moves (its text changed).
    void setTextRoom(int textRoom);
    // Decides with the other rows made in `list` that joined it: all of them move while the list
    // is narrower than what the widest of them needs, so the list does not look ragged.
    void joinList(QWidget* list);
    // Its own row's need, measured while wide (0 before).
    int wideNeed() const { return m_wideNeed; }
    // Places the widget again for the row's width and the group's need.
    void reconsider();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place(bool narrow);

    QWidget* m_row;
    QPointer<QWidget> m_moved;
    QPointer<NarrowMoveGroup> m_group;
    QBoxLayout* m_wide;
    int m_wideIndex;
    int m_wideStretch;
    Qt::Alignment m_wideAlignment;
    QBoxLayout* m_narrowPlace;
    int m_narrowIndex;
    int m_textRoom;
    int m_wideNeed = 0;  // measured while the row was wide
    bool m_narrow = false;
    bool m_placing = false;
};

}  // namespace orvo
