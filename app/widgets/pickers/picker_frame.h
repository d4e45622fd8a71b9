#pragma once

#include <QCoroTask>
#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

#include <any>
#include <functional>

class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace orvo {

class ModalLayer;
class PickerSearch;
class Spinner;

// The content of a search dialog: the title, a content area (of the size given, narrower in a
// narrow window) holding a search field (with a search icon) above the result list or a spinner,
// and a "common.cancel" action that closes the dialog without a result. It feeds the search field to its search state and draws the
// rows that `makeRows` builds from the state after every change (a row closes the dialog with its
// value itself).
class PickerFrame : public QWidget {
    Q_OBJECT
public:
    using RowsBuilder = std::function<QList<QWidget*>()>;

    // `search` is owned from now on.
    PickerFrame(ModalLayer& dialog, PickerSearch* search, const QString& title, const QString& hint,
                QSize contentSize, RowsBuilder makeRows, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_search; }
    PickerSearch* search() const { return m_state; }
    int rowCount() const;

    // The frame's width for a content area `contentWidth` wide.
    static int frameWidth(int contentWidth);

protected:
    // The keyboard: Down leaves the search field for the results, Up and Down move among them
    // (Up from the first goes back to the field), Enter in the field chooses the first result.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render();
    QList<QWidget*> rowWidgets() const;
    void focusRow(int index);

    PickerSearch* m_state;
    RowsBuilder m_makeRows;
    QLineEdit* m_search;
    QStackedWidget* m_stack;
    QScrollArea* m_scroll;
    QWidget* m_list;
    QVBoxLayout* m_rows;
    Spinner* m_spinner;
};

// A dialog layer in the look of the program's pickers, `width` wide at most.
ModalLayer* makePickerLayer(QWidget* context, int width);

// Opens a search dialog over the window of `context` with the frame that `makeFrame` builds, starts
// its opening search, and gives the value a row closed it with (empty without one).
[[nodiscard]] QCoro::Task<std::any> runSearchPicker(QWidget* context, QString objectName, int contentWidth,
                                                   std::function<PickerFrame*(ModalLayer& dialog)> makeFrame);

}  // namespace orvo
