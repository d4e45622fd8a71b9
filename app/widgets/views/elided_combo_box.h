#pragma once

#include <QComboBox>
#include <QString>

namespace orvo {

// A drop-down list that, narrower than its chosen entry, cuts the entry with an ellipsis rather
// than mid-letter (QComboBox clips it); the whole entry is then its tool tip. Without an entry it
// shows its placeholder the same way. It asks for the room of its entries but gives way down to
// a few letters. That is for entries of outside text (people, mailboxes): a box whose entries are
// the program's own words (statuses, kinds) is told setElides(false) and then never cuts them:
// short of room for its entry on one line it wraps the entry onto more and grows in height, down
// to the room of the longest word of its entries.
class ElidedComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ElidedComboBox(QWidget* parent = nullptr);

    void setElides(bool elides);
    bool elides() const { return m_elides; }
    // Whether the chosen entry (or the placeholder) is cut at the current width.
    bool isCut() const;
    // The text as drawn now: the entry (or the placeholder), whole or cut to the room it has.
    QString shownText() const;

    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return !m_elides && !isEditable(); }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The entry or placeholder.
    QString wholeText() const;
    // The room for the entry's text inside the closed box.
    int textRoom() const;
    // The room of the entry's text at the box width `width`.
    int textRoomAt(int width) const;
    // The lines of the entry, wrapped to `room`.
    QRect wrappedText(int room) const;
    // Whether the entry takes more than one line now (a box that does not elide).
    bool wraps() const;

    bool m_elides = true;
    // The entry (or placeholder) last painted.
    QString m_painted;
};

}  // namespace orvo
