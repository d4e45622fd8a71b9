// The reading of contact list files: decoding and the encoding warning, the delimiter, the
// parser, the header mapping, cell and phone clean-up, custom values and whole files.

#include "screens/contacts/contact_csv_reading.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace orvo;

namespace {

// Builds the definition through fromJson from three keys. The label is decoded as UTF-8
// explicitly, so it may hold letters outside ASCII.
CustomFieldDef def(const char* name, const char* label, const char* type)
{
    return CustomFieldDef::fromJson({{"field_name", name}, {"field_label", QString::fromUtf8(label)}, {"field_type", type}});
}

QByteArray utf16(const QString& text, bool littleEndian)
{
    // The byte order mark comes first and tells the decoder which byte of each pair is the low
    // one.
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    // Each QChar is one 16-bit unit split into two bytes: "a" (0x0061) becomes 61 00 in
    // little-endian order and 00 61 in big-endian.
    for (QChar ch : text) {
        const char lo = char(ch.unicode() & 0xFF);
        const char hi = char(ch.unicode() >> 8);
        bytes.append(littleEndian ? lo : hi);
        bytes.append(littleEndian ? hi : lo);
    }
    return bytes;
}

// "first_name=0 phone=2 ..." in the order of the contact fields, then the custom ones by name.
QString describe(const ContactCsvColumns& columns)
{
    QStringList parts;
    // Walks the fixed field list rather than the map, so the text has the same order whatever
    // order the header had. Fields without a column are left out.
    for (const QString& field : contactCsvFields()) {
        if (columns.standard.contains(field))
            parts.append(field + QLatin1Char('=') + QString::number(columns.standard.value(field)));
    }
    // Sorted so that the expected text does not depend on the key order of the container.
    QStringList custom = columns.custom.keys();
    custom.sort();
    for (const QString& field : custom)
        parts.append(field + QLatin1Char('=') + QString::number(columns.custom.value(field)));
    return parts.join(QLatin1Char(' '));
}

QString json(const QJsonObject& object)
{
    // QJsonObject keeps its keys sorted, so the expected strings must list them alphabetically,
    // "tags" before "vip".
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

}  // namespace

// The tests take the single steps of the reading first and whole files last, and share no state.
// QtTest pairs each slot with the one of the same name ending in _data and runs it once per row;
// both must stay private slots to be found.
class TestContactCsvReading : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decodes_data();
    void decodes();
    void encodingWarning_data();
    void encodingWarning();
    void delimiter_data();
    void delimiter();
    void parses_data();
    void parses();
    void cleansCellsAndPhones_data();
    void cleansCellsAndPhones();
    void mapsHeaders_data();
    void mapsHeaders();
    void customValues_data();
    void customValues();
    void readsWholeFiles();
    void emptyAndBlankFiles();
    void rowValidity();
};

void TestContactCsvReading::decodes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // Armenian letters take two bytes in UTF-8 and have a non-zero high byte in UTF-16, so a wrong
    // encoding or byte order changes the text.
    const QString sample = QStringLiteral("Անուն,Email\nԱնի,ani@example.am");
    QTest::newRow("utf-8") << sample.toUtf8() << sample;
    // The three bytes of the mark must not reach the text, or they would stick to the first header
    // and spoil its match.
    QTest::newRow("utf-8 with its mark") << QByteArray("\xEF\xBB\xBF") + sample.toUtf8() << sample;
    QTest::newRow("utf-16 little-endian") << utf16(sample, true) << sample;
    QTest::newRow("utf-16 big-endian") << utf16(sample, false) << sample;
    // The bytes are FF FE 61 00 62 00 63. The last one has no partner to form a unit with, so "ab"
    // remains.
    QTest::newRow("utf-16 odd last byte dropped") << utf16(QStringLiteral("ab"), true) + "c" << QStringLiteral("ab");
    // The length is given because the zero bytes would end a C string after "a". Zero bytes alone
    // do not make the text UTF-16; the mark does.
    QTest::newRow("utf-16 without a mark is utf-8")
        << QByteArray("a\0b\0", 4) << QString::fromUtf8(QByteArray("a\0b\0", 4));
    // E9 opens a three-byte sequence, but "s" cannot continue it. The broken byte becomes one
    // replacement character and the "s" is kept.
    QTest::newRow("malformed utf-8") << QByteArray("Ani\xE9s") << QStringLiteral("Ani\uFFFDs");
    // A single FF is too short to be a UTF-16 mark, so it is read as UTF-8, where it is invalid.
    QTest::newRow("one byte") << QByteArray("\xFF") << QStringLiteral("\uFFFD");
    QTest::newRow("nothing") << QByteArray() << QString();
}

void TestContactCsvReading::decodes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeContactCsv(bytes), text);
}

void TestContactCsvReading::encodingWarning_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("warning");
    QTest::newRow("question marks") << QStringLiteral("name\n???? ???\n") << true;
    // A pair of question marks is taken for ordinary writing, while the longer runs of the row
    // above raise the warning.
    QTest::newRow("two question marks") << QStringLiteral("name\nwhat??\n") << false;
    // Armenian letters that came through show that the encoding held, so question marks beside
    // them do not warn.
    QTest::newRow("question marks beside Armenian") << QStringLiteral("Անուն\n????\n") << false;
    QTest::newRow("replacement character") << QStringLiteral("name\nAni\uFFFDs\n") << true;
    // Unlike question marks, a replacement character warns even beside Armenian letters, since it
    // stands for bytes that could not be decoded.
    QTest::newRow("replacement beside Armenian") << QStringLiteral("Անուն\nAni\uFFFDs\n") << true;
    QTest::newRow("clean") << QStringLiteral("name\nAni\n") << false;
}

void TestContactCsvReading::encodingWarning()
{
    QFETCH(QString, text);
    QFETCH(bool, warning);
    QCOMPARE(contactCsvEncodingWarning(text), warning);
}

void TestContactCsvReading::delimiter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delimiter");
    // The first line has one semicolon and one comma, and the semicolon wins. The three commas of
    // the second line are not counted.
    QTest::newRow("tie goes to semicolon") << QStringLiteral("a;b,c\n1,2,3,4") << QStringLiteral(";");
    // Two tabs, two semicolons and two commas: tab comes before semicolon, and semicolon before
    // comma.
    QTest::newRow("tie of three goes to tab") << QStringLiteral("a\tb\tc;d;e,f,g") << QStringLiteral("\t");
    // With no candidate in the line the order of preference does not apply, and the comma is the
    // fallback.
    QTest::newRow("none gives comma") << QStringLiteral("name\nAni") << QStringLiteral(",");
    QTest::newRow("only the first line counts") << QStringLiteral("a;b\n1,2,3,4") << QStringLiteral(";");
    QTest::newRow("first line ends at CR LF") << QStringLiteral("a;b\r\n1,2,3") << QStringLiteral(";");
    // A lone CR does not end the line here, so one semicolon stands against two commas. The parser
    // does end a row at a lone CR, so the two differ on such files.
    QTest::newRow("lone CR is one line") << QStringLiteral("a;b\r1,2,3") << QStringLiteral(",");
    // The two commas inside the quotes are counted too and outnumber the one semicolon.
    QTest::newRow("quotes are not considered") << QStringLiteral("\"a,b,c\";d") << QStringLiteral(",");
}

void TestContactCsvReading::delimiter()
{
    QFETCH(QString, text);
    QFETCH(QString, delimiter);
    // The delimiter is wrapped in a QString to match the type of the data column.
    QCOMPARE(QString(csvDelimiterOf(text)), delimiter);
}

void TestContactCsvReading::parses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QStringList>>("rows");
    using Rows = QList<QStringList>;
    QTest::newRow("plain") << QStringLiteral("a,b\n1,2") << Rows{{"a", "b"}, {"1", "2"}};
    QTest::newRow("trailing LF makes no row") << QStringLiteral("a,b\n1,2\n") << Rows{{"a", "b"}, {"1", "2"}};
    QTest::newRow("trailing CR LF makes no row") << QStringLiteral("a,b\r\n1,2\r\n") << Rows{{"a", "b"}, {"1", "2"}};
    // The parser keeps a blank line as a row with one empty field; dropping it is left to
    // readContactCsv.
    QTest::newRow("blank inner line is a row") << QStringLiteral("a\n\nb") << Rows{{"a"}, {""}, {"b"}};
    QTest::newRow("lone CR ends rows") << QStringLiteral("a,b\r1,2\r3,4") << Rows{{"a", "b"}, {"1", "2"}, {"3", "4"}};
    // The text is "say ""hi""",x and each doubled quote inside the quotes gives one quote in the
    // field.
    QTest::newRow("doubled quote inside quotes") << QStringLiteral("\"say \"\"hi\"\"\",x") << Rows{{"say \"hi\"", "x"}};
    // A quote may open in the middle of a field. The comma up to the closing quote is then data,
    // both quotes are dropped, and the field is "abc,de".
    QTest::newRow("quote inside an unquoted field")
        << QStringLiteral("ab\"c,d\"e,f") << Rows{{"abc,de", "f"}};
    QTest::newRow("line break inside quotes") << QStringLiteral("\"a\nb\",c\n1,2") << Rows{{"a\nb", "c"}, {"1", "2"}};
    // The delimiter before a line end leaves an empty second field, in contrast to the next row.
    QTest::newRow("delimiter before an inner line end") << QStringLiteral("a,\nb") << Rows{{"a", ""}, {"b"}};
    // At the very end of the text the empty field after the delimiter is not added, so the last
    // row can be shorter than the header.
    QTest::newRow("delimiter at the very end") << QStringLiteral("a,b\n1,") << Rows{{"a", "b"}, {"1"}};
    QTest::newRow("fields are not trimmed") << QStringLiteral(" a ; b ") << Rows{{" a ", " b "}};
    QTest::newRow("no commas: one field per line") << QStringLiteral("a b\nc d") << Rows{{"a b"}, {"c d"}};
    // The first line has a tab and no comma, so the tab is the delimiter and "1,5" stays one
    // field.
    QTest::newRow("tabs") << QStringLiteral("a\tb\n1,5\t2") << Rows{{"a", "b"}, {"1,5", "2"}};
    QTest::newRow("empty text") << QString() << Rows{};
    // All that follows the open quote, delimiter and line break included, lands in one field, and
    // the text gives a single row.
    QTest::newRow("unclosed quote keeps the rest") << QStringLiteral("\"a,b\nc") << Rows{{"a,b\nc"}};
}

void TestContactCsvReading::parses()
{
    QFETCH(QString, text);
    QFETCH(QList<QStringList>, rows);
    QCOMPARE(parseContactCsv(text), rows);
}

void TestContactCsvReading::cleansCellsAndPhones_data()
{
    // The kind picks the function under test: "cell" for cleanCsvCell, "phone" for the two phone
    // steps together.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("cell trimmed") << "cell" << "  Ani " << "Ani";
    QTest::newRow("cell of question marks") << "cell" << " ??? " << "";
    // Question marks and replacement characters may be mixed; a cell holding nothing else counts
    // as lost text and becomes empty. "Ani?" below keeps its mark.
    QTest::newRow("cell of replacement characters") << "cell" << "?\uFFFD?" << "";
    QTest::newRow("cell with a question") << "cell" << "Ani?" << "Ani?";
    // Spreadsheets write long numbers in this form: 1.2 times 10 to the 10th is 12000000000.
    QTest::newRow("exponent form") << "phone" << "1.2E+10" << "12000000000";
    QTest::newRow("exponent lower-case") << "phone" << "3.7491e10" << "37491000000";
    // The value does not fit in 64 bits, so the text is not expanded. Normalising then keeps the
    // digits 1, 3 and 0, and drops the plus because it follows a digit.
    QTest::newRow("exponent beyond 64 bits stays") << "phone" << "1E+30" << "130";
    QTest::newRow("formatted with plus") << "phone" << "+1 (555) 010-99" << "+155501099";
    // The plus counts when it stands before the first digit, even with letters ahead of it.
    QTest::newRow("letters then plus") << "phone" << "tel +374 91" << "+37491";
    QTest::newRow("plus after the first digit") << "phone" << "12+34" << "1234";
    QTest::newRow("no digits") << "phone" << "none" << "";
    QTest::newRow("empty") << "phone" << "" << "";
}

void TestContactCsvReading::cleansCellsAndPhones()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, result);
    // For phones the order matters: normalising first would strip the point and the E, and
    // "1.2E+10" would end as 1210.
    if (kind == QLatin1String("cell"))
        QCOMPARE(cleanCsvCell(text), result);
    else
        QCOMPARE(normalizeImportPhone(expandExponentNumber(text)), result);
}

void TestContactCsvReading::mapsHeaders_data()
{
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<bool>("withDefinitions");  // "lang" (Preferred language), "size" (Company size)
    QTest::addColumn<QString>("columns");
    QTest::newRow("English names")
        << QStringList{"First Name", "Last Name", "Email", "Phone", "Mobile", "Company", "Job title", "Notes"} << false
        << "first_name=0 last_name=1 email=2 phone=3 mobile=4 contact_company_name=5 job_title=6 notes=7";
    // The Armenian word for surname ends with the word for first name, so a plain search for the
    // shorter word would also hit column 0.
    QTest::newRow("Armenian surname before first name")
        << QStringList{"Ազգանուն", "Անուն"} << false << "first_name=1 last_name=0";
    QTest::newRow("Armenian capitals") << QStringList{"ԱՆՈՒՆ", "ԷԼ․ ՓՈՍՏ"} << false << "first_name=0 email=1";
    // "Mobile phone" contains "phone" as well, yet it must go to the mobile number and leave the
    // phone to column 1.
    QTest::newRow("Mobile phone before Phone") << QStringList{"Mobile phone", "Phone"} << false << "phone=1 mobile=0";
    // "Name" alone matches no field. Because the other header does match, the reading by position
    // does not set in, and the first name has no column.
    QTest::newRow("Mobile phone alone is the mobile") << QStringList{"Name", "Mobile phone"} << false << "mobile=1";
    QTest::newRow("field names") << QStringList{"contact_company_name", "job_title", "first_name"} << false
                                 << "first_name=2 contact_company_name=0 job_title=1";
    QTest::newRow("first match wins, the later column is ignored")
        << QStringList{"E-mail", "Mail"} << false << "email=1";
    // All eight fields are placed although the header has three columns, so the map can point past
    // the end of a row.
    QTest::newRow("no header matches: by position") << QStringList{"a", "b", "c"} << false
        << "first_name=0 last_name=1 email=2 phone=3 mobile=4 contact_company_name=5 job_title=6 notes=7";
    // The custom fields follow the eight standard ones in the order of their definitions: "lang"
    // at 8, "size" at 9.
    QTest::newRow("no header matches, with definitions") << QStringList{"a", "b"} << true
        << "first_name=0 last_name=1 email=2 phone=3 mobile=4 contact_company_name=5 job_title=6 notes=7 lang=8 size=9";
    // "Company size" also contains "Company". The exact custom label takes column 1 first, which
    // leaves the company name to column 2.
    QTest::newRow("custom label exact before the company alias")
        << QStringList{"First", "Company size", "Company"} << true << "first_name=0 contact_company_name=2 size=1";
    QTest::newRow("custom label contained")
        << QStringList{"first", "Preferred language (main)"} << true << "first_name=0 lang=1";
    // The two fallbacks are separate: the standard fields are matched by header, while the custom
    // ones, with no header of their own, are still placed from column 8.
    QTest::newRow("no custom header: custom from column 8")
        << QStringList{"first", "last"} << true << "first_name=0 last_name=1 lang=8 size=9";
}

void TestContactCsvReading::mapsHeaders()
{
    QFETCH(QStringList, header);
    QFETCH(bool, withDefinitions);
    QFETCH(QString, columns);
    QList<CustomFieldDef> defs;
    if (withDefinitions)
        defs = {def("lang", "Preferred language", "select"), def("size", "Company size", "number")};
    QCOMPARE(describe(mapContactCsvHeader(header, defs)), columns);
}

void TestContactCsvReading::customValues_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");  // compact JSON of {"v": value}; "{}" for no entry
    QTest::newRow("number") << "number" << "42" << R"({"v":42})";
    QTest::newRow("number negative") << "number" << "-7" << R"({"v":-7})";
    // A fraction is not rounded or cut; the value is left out.
    QTest::newRow("number with a fraction makes none") << "number" << "3.5" << "{}";
    QTest::newRow("number unreadable makes none") << "number" << "many" << "{}";
    QTest::newRow("decimal") << "decimal" << "3.14" << R"({"v":3.14})";
    QTest::newRow("decimal exponent") << "decimal" << "1e3" << R"({"v":1000})";
    QTest::newRow("decimal unreadable makes none") << "decimal" << "abc" << "{}";
    // Qt's text-to-double conversion accepts "inf", and JSON has no infinity, so such a value has
    // to be refused separately.
    QTest::newRow("decimal infinity makes none") << "decimal" << "inf" << "{}";
    QTest::newRow("checkbox Yes") << "checkbox" << "Yes" << R"({"v":false})";
    QTest::newRow("checkbox TRUE") << "checkbox" << "TRUE" << R"({"v":true})";
    QTest::newRow("checkbox 1") << "checkbox" << "1" << R"({"v":true})";
    // Splitting at the bars gives "a", an empty piece, " b " and another empty piece. Pieces are
    // trimmed and the empty ones dropped.
    QTest::newRow("multiselect") << "multiselect" << "a|| b |" << R"({"v":["a","b"]})";
    // Latitude comes first, then longitude, and the space after the comma is ignored. If either
    // piece is no number, there is no value at all.
    QTest::newRow("gps") << "gps" << "40.18, 44.51" << R"({"v":{"lat":40.18,"lng":44.51}})";
    QTest::newRow("gps without comma makes none") << "gps" << "40.18" << "{}";
    QTest::newRow("gps unreadable piece makes none") << "gps" << "40.18,east" << "{}";
    // Dates are stored as written, neither checked nor turned into another form.
    QTest::newRow("date unchanged") << "date" << "31/12/2025" << R"({"v":"31/12/2025"})";
    QTest::newRow("select not enforced") << "select" << "Other" << R"({"v":"Other"})";
    QTest::newRow("empty makes none") << "text" << "" << "{}";
}

void TestContactCsvReading::customValues()
{
    QFETCH(QString, type);
    QFETCH(QString, text);
    QFETCH(QString, stored);
    // The temporary byte array lives until the end of this full expression, so the pointer into it
    // is valid throughout the call.
    const CustomFieldDef field = def("v", "V", type.toUtf8().constData());
    QJsonObject result;
    // No value leaves the object empty, which compares as "{}" and so differs from a stored false
    // or an empty string.
    if (const std::optional<QJsonValue> value = importCustomValue(field, text))
        result.insert(QStringLiteral("v"), *value);
    QCOMPARE(json(result), stored);
}

void TestContactCsvReading::readsWholeFiles()
{
    // The order of the definitions counts for the second half of the test, where "vip" takes
    // column 8 and "tags" column 9.
    const QList<CustomFieldDef> defs{def("vip", "VIP", "checkbox"), def("tags", "Tags", "multiselect")};
    const QByteArray file = QStringLiteral(
        "\"Անուն\";\"Ազգանուն\";\"Էլ․ փոստ\";\"Հեռախոս\";\"Բջջային\";\"VIP\";\"Tags\"\r\n"
        "Անի;Պետրոսյան;ani@example.am;1.2E+10; +374 (91) 00-00-00 ;TRUE;a|b\r\n"
        ";;;;+37499111111;;\r\n"
        "\r\n"
        " ; ??? ;;;;;\r\n"
        "Armen;\"Grig;oryan\";;;;1;\r\n").toUtf8();
    const ContactCsvReading reading = readContactCsv(file, defs);
    QVERIFY(!reading.empty);
    // The file holds a run of three question marks, but the Armenian letters beside it keep the
    // warning off.
    QVERIFY(!reading.encodingWarning);
    QCOMPARE(reading.rows.size(), 4);  // the blank line is dropped; " ; ??? " is not blank
    const ImportRow& ani = reading.rows.at(0);
    QCOMPARE(ani.firstName, QStringLiteral("Անի"));
    QCOMPARE(ani.lastName, QStringLiteral("Պետրոսյան"));
    QCOMPARE(ani.email, QStringLiteral("ani@example.am"));
    // The phone goes through the whole chain, expanded from its exponent form and then normalised.
    QCOMPARE(ani.phone, QStringLiteral("12000000000"));
    QCOMPARE(ani.mobile, QStringLiteral("+37491000000"));
    QCOMPARE(json(ani.customFields), QStringLiteral(R"({"tags":["a","b"],"vip":true})"));
    // An invalid row is still delivered, so a caller must ask isValid itself.
    QVERIFY(!reading.rows.at(1).isValid());  // a mobile number alone
    QCOMPARE(reading.rows.at(1).mobile, QStringLiteral("+37499111111"));
    QCOMPARE(reading.rows.at(2), ImportRow{});
    // The semicolon inside the quotes does not split the surname.
    QCOMPARE(reading.rows.at(3).lastName, QStringLiteral("Grig;oryan"));
    QCOMPARE(json(reading.rows.at(3).customFields), QStringLiteral(R"({"vip":true})"));

    // Without a matching header: columns by position, custom ones from column 8, header skipped.
    const QByteArray positional = "a,b,c,d,e,f,g,h,i\nAni,P,ani@x.am,010,091,Firm,Boss,Hi,1\n";
    const ContactCsvReading byPosition = readContactCsv(positional, defs);
    // The first line is skipped as a header even though none of its names matched.
    QCOMPARE(byPosition.rows.size(), 1);
    QCOMPARE(byPosition.rows.at(0).notes, QStringLiteral("Hi"));
    QCOMPARE(byPosition.rows.at(0).jobTitle, QStringLiteral("Boss"));
    // Column 8 holds "1", which makes the checkbox true. The row has no column 9, so "tags" gets
    // no entry.
    QCOMPARE(json(byPosition.rows.at(0).customFields), QStringLiteral(R"({"vip":true})"));
}

void TestContactCsvReading::emptyAndBlankFiles()
{
    QVERIFY(readContactCsv(QByteArray(), {}).empty);
    // A header with nothing after it counts as empty, just like a file without bytes.
    QVERIFY(readContactCsv("first,email\n", {}).empty);
    const ContactCsvReading questionMarks = readContactCsv("first,email\n", {});
    QVERIFY(!questionMarks.encodingWarning);
    // The warning is decided before parsing and stands for an empty file too.
    QVERIFY(readContactCsv("????", {}).encodingWarning);
    const ContactCsvReading blank = readContactCsv("first,email\n\n , \n", {});
    // The flag tells whether anything followed the header, not whether rows are left, so an empty
    // row list can come with the flag unset.
    QVERIFY(!blank.empty);
    QVERIFY(blank.rows.isEmpty());
}

void TestContactCsvReading::rowValidity()
{
    ImportRow row;
    QVERIFY(!row.isValid());
    row.mobile = QStringLiteral("+37491000000");
    row.lastName = QStringLiteral("Petrosyan");
    // A surname and a mobile number together are still not enough to make a row valid.
    QVERIFY(!row.isValid());
    // Each round sets one field on a fresh copy of the invalid row, which shows that a first name,
    // an email or a phone alone is sufficient.
    for (QString ImportRow::*field : {&ImportRow::firstName, &ImportRow::email, &ImportRow::phone}) {
        ImportRow valid = row;
        valid.*field = QStringLiteral("x");
        QVERIFY(valid.isValid());
    }
}

// Nothing here draws, so this macro creates a core application without a GUI and the test needs no
// display.
QTEST_GUILESS_MAIN(TestContactCsvReading)
#include "test_contact_csv_reading.moc"
