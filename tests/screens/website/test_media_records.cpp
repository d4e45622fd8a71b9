// How the media library reads its records: the size text, the addresses it shows, copies and
// downloads (server text never moves them to another host), the preview of tiles and rows, and
// the names of files and categories.

#include "app_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "config/server_config.h"
#include "i18n/l10n.h"
#include "screens/website/media_records.h"

#include <QJsonDocument>
#include <QtTest>

using namespace orvo;

namespace {

// Lets the data rows hold JSON as raw text, so that null, a missing key and an empty string stay
// distinct inputs.
QJsonObject object(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

}  // namespace

// These tests call the reading functions directly and start no server. What they share is global:
// the server origin, the ApiClient and the current language, which init() and sizeText() set again
// for each row.
class MediaRecordsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        test::resetApp();
        // The origin is set before ApiClient::init(), and addresses() later reads it back through
        // baseUrl(). The host is only compared as text here.
        config::setServerOriginForTesting(QStringLiteral("https://api.orvo.example"));
        test::runTask(ApiClient::instance().init());
    }

    void sizeText_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("expected");
        // Zero, a missing key and unreadable text give the same dash, so a size of 0 is not shown
        // as "0 B".
        QTest::newRow("zero") << QByteArray(R"({"file_size": 0})") << QStringLiteral("—");
        QTest::newRow("missing") << QByteArray(R"({})") << QStringLiteral("—");
        QTest::newRow("not a number") << QByteArray(R"({"file_size": "lots"})") << QStringLiteral("—");
        QTest::newRow("one byte") << QByteArray(R"({"file_size": 1})") << QStringLiteral("1 B");
        // The last size still given in bytes, and large enough to show the thousands separator.
        QTest::newRow("1023") << QByteArray(R"({"file_size": 1023})") << QStringLiteral("1,023 B");
        QTest::newRow("bytes, ru") << QByteArray(R"({"file_size": 512})") << QStringLiteral("ru|512 Б");
        QTest::newRow("1024") << QByteArray(R"({"file_size": 1024})") << QStringLiteral("1 kB");
        // 2047 / 1024 is just under 2 and is shown as 2: kilobytes are rounded to whole numbers,
        // not cut.
        QTest::newRow("2047 rounds down") << QByteArray(R"({"file_size": 2047})") << QStringLiteral("2 kB");
        // 2560 / 1024 is exactly 2.5 and gives 3, so halves go up and not to the nearest even
        // number, which would be 2.
        QTest::newRow("2560 half rounds up") << QByteArray(R"({"file_size": 2560})") << QStringLiteral("3 kB");
        // The unit is picked from the byte count before rounding: one byte short of 1048576 is
        // still kilobytes, and 1023.999 rounds to 1,024. The next byte turns it into "1.0 MB",
        // with one decimal kept even when it is zero.
        QTest::newRow("1048575") << QByteArray(R"({"file_size": 1048575})") << QStringLiteral("1,024 kB");
        QTest::newRow("1048576") << QByteArray(R"({"file_size": 1048576})") << QStringLiteral("1.0 MB");
        QTest::newRow("1.5 MB") << QByteArray(R"({"file_size": 1572864})") << QStringLiteral("1.5 MB");
        QTest::newRow("size as text") << QByteArray(R"({"file_size": "2048"})") << QStringLiteral("2 kB");
        QTest::newRow("ru: kilobytes") << QByteArray(R"({"file_size": 2048})") << QStringLiteral("ru|2 кБ");
        // The decimal sign follows the language along with the unit: 1572864 / 1048576 is 1.5,
        // written "1,5".
        QTest::newRow("ru: megabytes") << QByteArray(R"({"file_size": 1572864})") << QStringLiteral("ru|1,5 МБ");
        QTest::newRow("hy: megabytes") << QByteArray(R"({"file_size": 1572864})") << QStringLiteral("hy|1,5 ՄԲ");
    }
    void sizeText()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, expected);
        // A row in another language than English names it before a bar.
        const qsizetype bar = expected.indexOf(QLatin1Char('|'));
        // The language is set for English rows too, so they do not depend on what an earlier row
        // left. For "ru|2 кБ" the bar is at index 2: the left part is "ru" and the text after the
        // bar is what is compared. Rows without a bar give -1.
        test::runTask(i18n::L10n::instance().setLanguage(bar > 0 ? expected.left(bar) : QStringLiteral("en")));
        if (bar > 0)
            expected = expected.mid(bar + 1);
        QCOMPARE(media::fmtSize(object(record).value(QStringLiteral("file_size"))), expected);
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("fileUrl");
        QTest::addColumn<QString>("shown");       // after the origin
        QTest::addColumn<QString>("downloaded");  // the path asked for
        QTest::newRow("server path") << "/uploads/a.png" << "/uploads/a.png" << "/uploads/a.png";
        // A slash is put in where it is missing; the next two rows show why that matters.
        QTest::newRow("path without slash") << "uploads/a.png" << "/uploads/a.png" << "/uploads/a.png";
        // Joined without a slash, the origin would turn into user info before the "@", and the
        // address would lead to evil.example.
        QTest::newRow("user info trick stays a path") << "@evil.example/x" << "/@evil.example/x" << "/@evil.example/x";
        // Joined without a slash, this would extend the host name itself to one ending in
        // evil.example.
        QTest::newRow("host suffix trick stays a path") << ".evil.example" << "/.evil.example" << "/.evil.example";
        // ORIGIN is a marker that the test swaps for the real base address, which is known only at
        // run time.
        QTest::newRow("own origin cut off") << "ORIGIN/uploads/b.pdf" << "/uploads/b.pdf" << "/uploads/b.pdf";
    }
    void addresses()
    {
        QFETCH(QString, fileUrl);
        QFETCH(QString, shown);
        QFETCH(QString, downloaded);
        const QString origin = ApiClient::instance().baseUrl();
        QVERIFY(!origin.isEmpty());
        fileUrl.replace(QStringLiteral("ORIGIN"), origin);
        const QString full = media::fullUrl(fileUrl);
        QCOMPARE(full, origin + shown);
        // The host is compared after parsing as well, because two addresses can look alike as text
        // up to a point where a parser sees another host.
        QCOMPARE(QUrl(full).host(), QUrl(origin).host());
        // The download side returns the path alone, without the origin, even when the record held
        // a full address on the own server.
        QCOMPARE(media::downloadPath(fileUrl, origin), downloaded);
    }

    void otherHostsStayAsTheyAre()
    {
        const QString elsewhere = QStringLiteral("https://cdn.elsewhere.example/pic.png");
        // A full address on another host is passed through unchanged for showing; it is not put
        // behind the own origin.
        QCOMPARE(media::fullUrl(elsewhere), elsewhere);
        // An empty address stays empty and does not become "/", so the slash rule above does not
        // apply to it.
        QCOMPARE(media::downloadPath(QString(), ApiClient::instance().baseUrl()), QString());
    }

    void preview_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("expected");  // "" = the type icon
        QTest::newRow("thumbnail") << QByteArray(R"({"media_type":"image","thumbnail_url":"/t.png","file_url":"/f.png"})")
                                   << "/t.png";
        // Null and a missing key both mean that there is no thumbnail, so the image file itself is
        // used.
        QTest::newRow("null thumbnail: the file") << QByteArray(R"({"media_type":"image","thumbnail_url":null,"file_url":"/f.png"})")
                                                  << "/f.png";
        QTest::newRow("no thumbnail key: the file") << QByteArray(R"({"media_type":"image","file_url":"/f.png"})") << "/f.png";
        // An empty string is different from null here: it counts as an answer and stops the
        // fallback to the file.
        QTest::newRow("empty thumbnail: the icon") << QByteArray(R"({"media_type":"image","thumbnail_url":"","file_url":"/f.png"})")
                                                   << "";
        QTest::newRow("a video never shows a picture")
            << QByteArray(R"({"media_type":"video","thumbnail_url":"/t.png","file_url":"/v.mp4"})") << "";
        // Without a type the record counts as "other", and a thumbnail alone does not make it an
        // image.
        QTest::newRow("no type is other") << QByteArray(R"({"thumbnail_url":"/t.png"})") << "";
        QTest::newRow("image without any address") << QByteArray(R"({"media_type":"image"})") << "";
    }
    void preview()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, expected);
        // No address and an empty address both become an empty string here, so these rows do not
        // tell the two apart.
        QCOMPARE(media::previewAddress(object(record)).value_or(QString()), expected);
    }

    void names_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("icon");
        QTest::newRow("original name") << QByteArray(R"({"original_name":"a.png","file_name":"x.png","media_type":"image"})")
                                       << "a.png" << "image" << "image";
        // A null original name is skipped in favour of the stored one.
        QTest::newRow("stored name") << QByteArray(R"({"original_name":null,"file_name":"x.pdf","media_type":"document"})")
                                     << "x.pdf" << "document" << "description";
        QTest::newRow("no name") << QByteArray(R"({"media_type":"video"})") << "—" << "video" << "videocam";
        // An unknown type is returned as it came, while its icon is the general file icon, shared
        // with "other".
        QTest::newRow("unknown type") << QByteArray(R"({"media_type":"sound"})") << "—" << "sound" << "insert_drive_file";
        QTest::newRow("missing type") << QByteArray(R"({})") << "—" << "other" << "insert_drive_file";
    }
    void names()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, shown);
        QFETCH(QString, type);
        QFETCH(QString, icon);
        const QJsonObject r = object(record);
        QCOMPARE(media::shownName(r), shown);
        QCOMPARE(media::mediaType(r), type);
        // The icon is looked up from the type just read, not from the raw record, so the row
        // without a type also tests the "other" default.
        QCOMPARE(media::typeIcon(media::mediaType(r)), icon);
    }

    void categoryNames_data()
    {
        QTest::addColumn<QByteArray>("category");
        QTest::addColumn<QString>("expected");
        QTest::newRow("category_name first") << QByteArray(R"({"category_name":"Banners","name":"Old"})") << "Banners";
        QTest::newRow("name as fallback") << QByteArray(R"({"name":"Documents"})") << "Documents";
        // An empty category_name gives way to "name", unlike an empty thumbnail, which blocks its
        // fallback.
        QTest::newRow("empty category_name") << QByteArray(R"({"category_name":"","name":"Docs"})") << "Docs";
        // With neither key the result is an empty string and not the dash used for files.
        QTest::newRow("neither") << QByteArray(R"({"id":3})") << "";
    }
    void categoryNames()
    {
        QFETCH(QByteArray, category);
        QFETCH(QString, expected);
        QCOMPARE(media::categoryName(object(category)), expected);
    }

    void statsAndListsAreTolerant()
    {
        // A number sent as text is read as 7, while null and the absent "documents" both become 0.
        const media::MediaStats s = media::MediaStats::read(object(R"({"total":"7","images":3,"videos":null})"));
        QCOMPARE(s.total, 7);
        QCOMPARE(s.images, 3);
        QCOMPARE(s.videos, 0);
        QCOMPARE(s.documents, 0);
        // Five entries of which two are objects; the number, the text and the null are dropped
        // without spoiling the rest.
        const QJsonObject answer = object(R"({"data":[{"id":1}, 5, "x", null, {"id":2}]})");
        QCOMPARE(media::objectsOf(answer.value(QStringLiteral("data"))).size(), 2);
        // A missing key gives an undefined JSON value, which is read as an empty list.
        QVERIFY(media::objectsOf(answer.value(QStringLiteral("missing"))).isEmpty());
    }
};

QTEST_MAIN(MediaRecordsTest)
#include "test_media_records.moc"
