#pragma once

// The content of the filter bar's panel: one editor per field over a working copy of the values,
// "Clear all" and "Apply". It is shown with showAppModal; "Apply" closes the dialog with the
// working copy, and closing it any other way discards the copy.

#include "widgets/list/filter_bar.h"

#include <QCoroTask>
#include <QDate>
#include <QWidget>

namespace orvo {

class ModalLayer;

// The first and last day a filter's date pickers offer.
inline const QDate kFilterFirstDate(2020, 1, 1);
inline const QDate kFilterLastDate(2035, 1, 1);

// A date as the server's filters take it: "yyyy-MM-dd" in ASCII digits.
QString filterDateText(const QDate& date);
// The date a filter text holds, or an invalid date.
QDate parseFilterDate(const QString& text);

// A button that shows a one-line caption cut with an ellipsis.
class ElidedButton : public QPushButton {
    Q_OBJECT
public:
    explicit ElidedButton(QWidget* parent = nullptr);
    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();
    QString m_caption;
};

class FilterPanel : public QWidget {
    Q_OBJECT
public:
    FilterPanel(const QList<FilterFieldDef>& fields, FilterValues values, ModalLayer& dialog);

    const FilterValues& working() const { return m_working; }

private:
    QWidget* buildField(const FilterFieldDef& field);
    // A field without a value is absent from the working copy.
    void setWorking(const QString& key, const QString& value);
    [[nodiscard]] QCoro::Task<> pickDay(QString key);
    // Shows the working copy in every editor.
    void renderFields();
    void clearAll();

    ModalLayer& m_dialog;
    QList<FilterFieldDef> m_fields;
    FilterValues m_working;
    QPushButton* m_clearAll = nullptr;
    QList<std::function<void()>> m_renderers;  // one per editor: shows its working value
};

}  // namespace orvo
