#pragma once

// The filter bar's panel: one editor per field over a working copy of the values, "Clear all"
// and "Apply". It is a modal dialog opened without a nested event loop; closing it any way but
// "Apply" discards the working copy.

#include "widgets/filter_bar.h"

#include <QDate>
#include <QDialog>
#include <QFrame>

class QCalendarWidget;
class QComboBox;
class QLineEdit;

namespace orvo {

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

// The pop-up calendar of a date button. It closes when a day is picked (reported by picked())
// or when the user clicks elsewhere (nothing reported).
class DatePopup : public QFrame {
    Q_OBJECT
public:
    DatePopup(const QDate& shown, QWidget* parent);
    QCalendarWidget* calendar() const { return m_calendar; }

Q_SIGNALS:
    void picked(const QDate& date);

private:
    QCalendarWidget* m_calendar;
};

class FilterPanel : public QDialog {
    Q_OBJECT
public:
    FilterPanel(const QList<FilterFieldDef>& fields, FilterValues values, QWidget* parent);
    ~FilterPanel() override;

    const FilterValues& working() const { return m_working; }
    // The open date pop-up, or nullptr.
    DatePopup* datePopup() const { return m_popup; }

Q_SIGNALS:
    // "Apply" was pressed; the panel then closes.
    void applied(const FilterValues& working);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildField(const FilterFieldDef& field);
    void setWorking(const QString& key, const QString& value);
    void openDatePicker(const QString& key, ElidedButton* button);
    // Shows the working copy in every editor.
    void renderFields();
    void clearAll();
    void placeOverWindow();

    QList<FilterFieldDef> m_fields;
    FilterValues m_working;
    QPushButton* m_clearAll = nullptr;
    QList<std::function<void()>> m_renderers;  // one per editor: shows its working value
    QPointer<DatePopup> m_popup;
    QPointer<QWidget> m_scrim;
};

}  // namespace orvo
