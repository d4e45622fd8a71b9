#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace orvo {

class ModalLayer;
class Spinner;

// The frame of a search dialog: the title, a content area of a fixed size holding a search field
// (with a search icon) above the result list or a spinner, and a "common.cancel" action that
// closes the dialog without a result.
class PickerFrame : public QWidget {
    Q_OBJECT
public:
    PickerFrame(ModalLayer& dialog, const QString& title, const QString& hint, QSize contentSize,
                QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_search; }
    // Replaces the rows of the list (owned from now on).
    void setRows(const QList<QWidget*>& rows);
    // While loading, the spinner stands in for the list.
    void setLoading(bool loading);
    int rowCount() const;

    // The frame's width for a content area `contentWidth` wide.
    static int frameWidth(int contentWidth);

private:
    QLineEdit* m_search;
    QStackedWidget* m_stack;
    QScrollArea* m_scroll;
    QWidget* m_list;
    QVBoxLayout* m_rows;
    Spinner* m_spinner;
};

// A dialog layer in the look of the program's pickers, `width` wide at most.
ModalLayer* makePickerLayer(QWidget* context, int width);

}  // namespace orvo
