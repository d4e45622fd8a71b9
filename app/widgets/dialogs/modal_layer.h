#pragma once

// The layer every dialog of the program is shown on. A dialog lies over its window, inside it:
// a barrier dims the whole window and a panel in the middle holds the dialog's content. Being a
// child of the window (not a window of its own) it needs no window manager to place it, always
// covers exactly its window and follows its size; it still is a QDialog, opened with open() and
// finished through done().
//
// While it is open it takes the mouse (the barrier covers the window), keeps the keyboard focus
// inside itself and holds back the shortcuts of the widgets beneath it.

#include "theme/theme.h"

#include <QCoroTask>
#include <QDialog>
#include <QPointer>

#include <any>

class QAbstractButton;
class QKeyEvent;
class QScrollArea;
#include <functional>
#include <optional>

namespace orvo {

// Where the panel goes in a window of a given size: its width, its height limit, and whether it
// takes exactly that height (otherwise the content's own height, up to the limit).
struct PanelGeometry {
    int width = 0;
    int maxHeight = 0;
    bool fixedHeight = false;
};

// The look of a dialog: the barrier's opacity, whether a click on it (or Escape) closes, and the
// panel's colour and corner radius.
struct ModalLook {
    qreal barrierOpacity = 0.54;
    bool isDismissible = true;
    Token panelColour = Token::card;
    int panelRadius = 14;
};

class ModalLayer : public QDialog {
    Q_OBJECT
public:
    // Covers the window of `context` (the context itself when it is a window).
    explicit ModalLayer(QWidget* context);
    ~ModalLayer() override;

    // ---- look and behaviour (before open) ----
    void setLook(const ModalLook& look);
    void setBarrierOpacity(qreal opacity);
    // Whether a click on the barrier and the Escape key ask for a close.
    void setDismissible(bool dismissible);
    bool isDismissible() const { return m_dismissible; }
    void setPanelColour(Token colour);
    void setPanelRadius(int radius);
    void setGeometryPolicy(std::function<PanelGeometry(QSize window)> policy);
    // A panel `width` wide at most, keeping `margin` to the window's sides, top and bottom; as high
    // as its content.
    static std::function<PanelGeometry(QSize)> cappedWidth(int width, int margin);

    // The dialog's content, owned by the layer from now on. With `scrollable` it scrolls
    // vertically when it is taller than the panel's height limit.
    void setContent(QWidget* content, bool scrollable);
    QWidget* content() const { return m_content; }
    // The rounded surface that holds the content.
    QWidget* panel() const { return m_panel; }
    // A round close button over the content's top-right corner; it asks for a close.
    void addCornerCloseButton();
    // The widget that gets the focus on opening (default: the first focusable one of the content).
    void setInitialFocus(QWidget* widget) { m_initialFocus = widget; }

    // ---- closing ----
    // Finishes the dialog with `value` (the awaiting caller gets it).
    void closeWith(std::any value);
    // Finishes without a value.
    void closeWithoutValue();
    // A close the content may refuse: the content is sent a QCloseEvent and the dialog closes
    // without a value when the content accepts it. True when the dialog closed.
    bool requestClose();
    const std::any& value() const { return m_value; }
    bool isFinished() const { return m_finished; }

    // The layer that `widget` lies in; nullptr outside any dialog.
    static ModalLayer* enclosing(const QWidget* widget);
    // The open layer on top of `window`; nullptr when none is open there.
    static ModalLayer* topmost(const QWidget* window);

    void done(int result) override;

    // Gives `widget` of `page` the keyboard after the page rebuilt itself: at once when no dialog
    // is open over the page's window, else when the dialog opened over the page closes (taking it
    // now would pull the keyboard out of the dialog, and the dialog would hand it back to the
    // widget the rebuild threw away).
    static void focusAfterRebuild(QWidget* page, QWidget* widget, Qt::FocusReason reason = Qt::OtherFocusReason);

    // `opener` had the keyboard and loses it because its action disables it until that action
    // ends (a flow that waits for the server before its dialog opens): the dialog that opens over
    // its window while it is still disabled gives the keyboard back to it, once it is enabled again.
    static void noteOpener(QWidget* opener);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;

private:
    void relayout();
    // The button marked with markMainButton() that Enter and Ctrl+Enter press; null when none
    // is shown.
    QAbstractButton* mainButton() const;
    bool pressMainButton();
    bool hasCloseButton() const;
    bool filterKey(QWidget* target, QKeyEvent* event);
    // Whether a mouse press (or its release) on `target` is the tail of the click that opened the
    // dialog, and is kept from the dialog.
    bool takesOpeningPress(QWidget* target, QEvent* event);
    // Gives the focus to the initial widget, else to the content's first field or stop; false
    // when the content has none yet.
    bool focusFirst();
    int contentHeight(int width) const;

    QPointer<QWidget> m_window;
    QWidget* m_panel = nullptr;
    QWidget* m_content = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_closeButton = nullptr;
    QPointer<QWidget> m_initialFocus;
    QPointer<QWidget> m_focusBefore;
    bool m_focusGivenBack = false;  // set once a finished dialog has handed the keyboard back
    QPointer<QWidget> m_returnFrom;  // the single-line field the last Enter was pressed in
    std::function<PanelGeometry(QSize)> m_policy;
    qreal m_barrierOpacity = 0.54;
    bool m_dismissible = true;
    bool m_finished = false;
    bool m_relayoutPending = false;
    bool m_focusPending = false;
    bool m_pressTaken = false;
    quint64 m_openedAt = 0;  // the opening click's time, in the mouse events' clock
    std::any m_value;
};

// Opens `dialog` with open() and waits for its finished signal; gives the result code. A dialog
// destroyed before it finishes (its window closed) counts as rejected. The dialog is deleted
// afterwards.
[[nodiscard]] QCoro::Task<int> runDialog(QDialog* dialog);

// Runs a layer to its end and gives the value it was closed with (empty without one).
[[nodiscard]] QCoro::Task<std::any> runModal(ModalLayer* layer);

// Runs a layer and gives its value as an R; nothing when it was closed without one (or with a
// value of another type).
template <typename R>
[[nodiscard]] QCoro::Task<std::optional<R>> runModalAs(ModalLayer* layer)
{
    auto run = runModal(layer);
    const std::any value = co_await std::move(run);
    if (const R* typed = std::any_cast<R>(&value))
        co_return *typed;
    co_return std::nullopt;
}

// From anywhere inside a dialog: closes the enclosing dialog with a value. False outside one.
template <typename T>
bool closeDialogWith(QWidget* inside, T value)
{
    ModalLayer* layer = ModalLayer::enclosing(inside);
    if (!layer)
        return false;
    layer->closeWith(std::any(std::move(value)));
    return true;
}

// Marks the button of a form dialog that runs its main action: Enter in one of the dialog's
// single-line fields (line edits, spin boxes) and Ctrl+Enter in any of its fields press it (when
// it is enabled).
void markMainButton(QAbstractButton* button);
// Whether `button` was marked with markMainButton().
bool isMainButton(const QAbstractButton* button);

// What a bare Enter does in the single-line fields of a dialog that lie in `fieldOrBox` (the
// nearest setting around a field counts): by default it presses the main button; `keep` leaves
// it to the field itself (an add-row inside a form, whose Enter is its own Add or nothing);
// `next` moves to the next field (a letter's header fields). Ctrl+Enter presses the main button
// from any field all the same.
enum class EnterKey { mainButton, keep, next };
void setEnterKey(QWidget* fieldOrBox, EnterKey what);

// The widget of `page` that should have the keyboard again after the page rebuilds: the focused
// one when the focus is in the page, the one that had it when a dialog opened over the page's
// window, or the one that gets it back when the window, now in the background, is active again; nullptr when the focus is elsewhere (a rebuild must not pull it back).
QWidget* focusToKeep(QWidget* page);

// Closes the enclosing dialog without a value. False outside one.
bool closeDialog(QWidget* inside);
// Asks the enclosing dialog to close (its content may refuse). False outside one or when refused.
bool requestCloseDialog(QWidget* inside);

}  // namespace orvo
