#pragma once

#include "widgets/views/wrap_button.h"

#include <QString>

namespace orvo {

class Spinner;

// A push button that, while its action runs, shows a progress ring in place of its label and
// cannot be pressed. It keeps its size either way, so the row it stands in does not jump. Its
// label is the program's own word: short of room (a long "Save changes" in the narrowest dialog)
// it wraps onto further lines, down to its longest word, rather than being cut. A form's main
// button (markMainButton) that shows busy holds the form's input meanwhile (input_hold.h).
class BusyButton : public WrapButton {
    Q_OBJECT
    // The label, not the text: the text is empty while the ring turns (see follow_language.h).
    Q_PROPERTY(QString fullText READ label WRITE setLabel)
public:
    explicit BusyButton(const QString& text = {}, int ringDiameter = 16, QWidget* parent = nullptr);

    // The label shown while not busy.
    void setLabel(const QString& text);
    QString label() const { return m_label; }
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    Spinner* ring() const { return m_ring; }
    // Whether the label is cut at the current size (narrower than its longest word, or lower
    // than its lines): a layout that does not honour the minimum size.
    bool isCut() const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QString measuredLabel() const override { return m_label; }

private:
    void placeRing();

    QString m_label;
    Spinner* m_ring;
    bool m_busy = false;
    QSize m_busyHint;
    bool m_hadFocus = false;
};

}  // namespace orvo
