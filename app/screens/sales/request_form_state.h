#pragma once

// The request form's state: everything the form edits, the load of the company's request
// statuses, and the request body.

#include "models/sales.h"
#include "screens/sales/record_form_state.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

class RequestFormState : public RecordFormState {
    Q_OBJECT
public:
    // Without a request: a new one, with no assignee.
    explicit RequestFormState(std::optional<RequestRecord> request = std::nullopt, QObject* parent = nullptr);

    static const QStringList& requestTypes();
    static const QStringList& priorities();
    static const QStringList& builtInStatuses();
    static const QStringList& sourceChannels();
    // The desired-date picker: from 1 January of last year up to 1 January three years on,
    // opening on the field's date when it has one, else on today.
    static DatePickerOptions datePickerOptions(const QDateTime& now, const QString& fieldText);

    QString title() const override;

    const QString& requestType() const { return m_type; }
    QList<FormChoice> typeChoices() const;
    void chooseType(const QString& type);
    const QString& priority() const { return m_priority; }
    QList<FormChoice> priorityChoices() const;
    void choosePriority(const QString& priority);
    const QString& sourceChannel() const { return m_source; }
    QList<FormChoice> sourceChoices() const;
    void chooseSource(const QString& source);

    const QString& subject() const { return m_subject; }
    void setSubject(const QString& text);
    const QString& description() const { return m_description; }
    void setDescription(const QString& text);
    const QString& estimatedValueText() const { return m_estimated; }
    void setEstimatedValueText(const QString& text);
    const QString& desiredDate() const { return m_desiredDate; }
    void setDesiredDate(const QDate& day);
    const QString& notes() const { return m_notes; }
    void setNotes(const QString& text);

    // The lines, edited in place by the line editor; call itemsChanged() after a change.
    QList<RequestItem>* items() { return &m_items; }
    const QList<RequestItem>& itemList() const { return m_items; }
    void itemsChanged();

    QJsonObject body() const override;

protected:
    std::optional<QString> validationMessage() const override;

private:
    void setText(QString& field, const QString& text);
    void choose(QString& field, const QString& value);

    QString m_requestNumber;
    QString m_type = QStringLiteral("product_inquiry");
    QString m_priority = QStringLiteral("normal");
    QString m_source = QStringLiteral("email");
    QString m_subject;
    QString m_description;
    QString m_estimated;
    QString m_desiredDate;
    QString m_notes;
    QList<RequestItem> m_items;
};

}  // namespace orvo
