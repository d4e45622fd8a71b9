#pragma once

// The content of the filter bar's panel: the dialogs' header (close, "Filters", "Clear all"), one
// editor per field over a working copy of the values, and "Apply". It is shown with showAppModal
// without the corner close button (its header has one); "Apply" closes the dialog with the
// working copy, and closing it any other way discards the copy.

#include "widgets/list/filter_bar.h"

#include <QCoroTask>
#include <QDate>
#include <QWidget>

namespace orvo {

class DialogHeader;
class ModalLayer;

// The first and last day a filter's date pickers offer.
inline const QDate kFilterFirstDate(2020, 1, 1);
inline const QDate kFilterLastDate(2035, 1, 1);

// A date as the server's filters take it: "yyyy-MM-dd" in ASCII digits.
QString filterDateText(const QDate& date);
// The date a filter text holds, or an invalid date.
QDate parseFilterDate(const QString& text);
// A filter date as the panel shows it: in the language's date form, as the tables write dates
// ("Mar 5, 2024"); a text that is no date as it is.
QString filterDateCaption(const QString& text);

class FilterPanel : public QWidget {
    Q_OBJECT
public:
    FilterPanel(const QList<FilterFieldDef>& fields, FilterValues values, ModalLayer& dialog);

    const FilterValues& working() const { return m_working; }

private:
    QWidget* buildField(const FilterFieldDef& field);
    // A field without a value is absent from the working copy; a choice whose value is "" is
    // kept (`keepEmpty`).
    void setWorking(const QString& key, const QString& value, bool keepEmpty = false);
    [[nodiscard]] QCoro::Task<> pickDay(QString key);
    // Shows the working copy in every editor.
    void renderFields();
    void clearAll();
    void relabel();

    ModalLayer& m_dialog;
    DialogHeader* m_header = nullptr;
    QPushButton* m_apply = nullptr;
    QWidget* m_firstEditor = nullptr;
    QList<FilterFieldDef> m_fields;
    FilterValues m_working;
    QPushButton* m_clearAll = nullptr;
    QList<std::function<void()>> m_renderers;  // one per editor: shows its working value
};

}  // namespace orvo
