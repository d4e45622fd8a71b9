#pragma once

// The state of one CSV import page, without widgets: the custom-field definitions, the picked
// file, the rows read from it, the selection (in the order rows entered it), the busy flags and
// the encoding warning; processing, selection, row edits, the import request and the sample file.
// The page (contacts_import_csv_screen) asks the user (file dialogs, the row editor, the
// confirmation) and hands the answers here.

#include "models/custom_field.h"
#include "screens/contacts/contact_csv_reading.h"
#include "utils/load_guard.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace orvo {

struct ImportFile {
    QString name;
    QByteArray bytes;
};

// What the row editor hands back: the texts of its fields as typed, the custom ones by field
// name (only the editable definitions).
struct ImportRowEdit {
    QString firstName;
    QString lastName;
    QString email;
    QString phone;
    QString mobile;
    QString companyName;
    QHash<QString, QString> custom;
};

// The result of an import request: the text to show, and whether the page is done.
struct ImportOutcome {
    bool imported = false;
    QString message;
};

// The sample file: a header of the contact columns and the custom-field labels, and two example
// rows, UTF-8 with the byte-order mark, every field quoted, LF between lines, none after the last.
QByteArray contactsSampleCsv(const QList<CustomFieldDef>& defs);
// The example value of one custom field in the sample.
QString sampleCustomValue(const CustomFieldDef& def);

class ContactsImportCsvState : public QObject {
    Q_OBJECT
public:
    enum class ProcessResult {
        nothing,  // no file, or a file without bytes
        empty,    // fewer than two rows: the earlier rows stay
        read,     // the rows are the file's now
        failed,   // reading the file failed (failureText()): the earlier rows stay
    };

    explicit ContactsImportCsvState(QString contactType, QObject* parent = nullptr);

    // How a file's bytes become rows: readContactCsv, unless another is handed in (a test's).
    using Reader = std::function<ContactCsvReading(const QByteArray& bytes, const QList<CustomFieldDef>& defs)>;
    void setReader(Reader reader) { m_reader = std::move(reader); }

    // The page opened: the "customer" definitions are asked for (once).
    void open();
    [[nodiscard]] QCoro::Task<> loadDefinitions();
    void setDefinitions(QList<CustomFieldDef> defs);

    const QString& contactType() const { return m_contactType; }
    bool isLead() const { return m_contactType == u"lead"; }
    const QList<CustomFieldDef>& definitions() const { return m_cfDefs; }
    // The definitions the row editor offers (not multiselect, gps or checkbox).
    QList<CustomFieldDef> editableDefinitions() const;
    // The first two definitions shown in lists: the preview's custom columns.
    QList<CustomFieldDef> previewDefinitions() const;

    const std::optional<ImportFile>& file() const { return m_file; }
    const QList<ImportRow>& rows() const { return m_rows; }
    const QList<int>& selected() const { return m_selected; }
    bool isSelected(int index) const { return m_selected.contains(index); }
    bool processing() const { return m_processing; }
    bool importing() const { return m_importing; }
    bool encodingWarning() const { return m_encodingWarning; }
    // Why the last processing failed.
    const QString& failureText() const { return m_failure; }

    // A newly picked file: the rows, the selection and the warning are dropped.
    void pickFile(ImportFile file);
    void clearFile();
    ProcessResult process();

    void toggleRow(int index);
    void toggleAll();
    // An accepted edit of row `index`.
    void applyEdit(int index, const ImportRowEdit& edit);
    // The text a custom field's editor starts with.
    static QString editText(const ImportRow& row, const CustomFieldDef& def);

    // The body of the import request: every selected row, in selection order.
    QJsonObject importBody() const;
    // Sends the selected rows; nothing when none is selected or an import runs. The page is done
    // when the outcome says imported; after a refusal rows and selection stay.
    [[nodiscard]] QCoro::Task<std::optional<ImportOutcome>> importSelected();

    QByteArray sampleCsv() const { return contactsSampleCsv(m_cfDefs); }

Q_SIGNALS:
    void changed();

private:
    void setSelectedByValidity(int index);

    QString m_contactType;
    QList<CustomFieldDef> m_cfDefs;
    std::optional<ImportFile> m_file;
    QList<ImportRow> m_rows;
    QList<int> m_selected;
    bool m_processing = false;
    bool m_importing = false;
    bool m_encodingWarning = false;
    QString m_failure;
    bool m_opened = false;
    Reader m_reader = readContactCsv;
    LoadGuard m_guard{this};
};

}  // namespace orvo
