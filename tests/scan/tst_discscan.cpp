// The whole-folder scan over real trees: films written by ffmpeg in the run, their NFO files and
// covers beside them or inside them, the files left out, hostile trees (a link loop, an unreadable
// folder, pipes named like films, a name that is not UTF-8), and the insert of what was found.
#include "entry/FilmInspection.h"
#include "platform/db/EngineError.h"
#include "platform/db/Table.h"
#include "scan/AttachedCover.h"
#include "scan/CoverFiles.h"
#include "scan/DiscScan.h"
#include "scan/ScanTexts.h"
#include "store/CatalogueTables.h"
#include "support/FilePermissions.h"
#include "support/FilmWriter.h"
#include "support/JpegFixtures.h"
#include "support/RequiredTool.h"
#include "support/SmallDisk.h"
#include "support/TempCatalogue.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestDiscScan : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void namesKindsCoversAndParts();
    void leftOutFiles();
    void filmsInTheOrderAFileManagerShows();
    void partsThatDoNotBelongTogether();
    void extrasNeverTakeTheFilmsPlace();
    void partsInSubfolders();
    void bestCopyKept();
    void aviAndMatroskaParts();
    void cutShortAviIsIncomplete();
    void pngCoverConverted();
    void nfoThatIsNoXml();
    void hostileTree();
    void unreadableFolderIsANote();
    void attachedCovers_data();
    void attachedCovers();
    void attachedCoverTooLarge();
    void attachedPicturesNotStored_data();
    void attachedPicturesNotStored();
    void dryRunWritesNoCover();
    void storedCoverNeverReplacesAnother();
    void coverPathTooLongIsCopied();
    void cancelStopsSoon();
    void statusesAgainstCatalogueAndScan();
    void insertWritesTheRecords();
    void failedWriteLeavesCatalogueAsBefore();
    void refusedKeyIsRefusedAlone();

private:
    QString film(const QString& name) const { return m_films.filePath(name); }
    bool ffmpeg(const QStringList& args) const;

    QString m_ffmpeg;
    QTemporaryDir m_films; // films written once for the whole run, copied into each tree
};

namespace {

void put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

void copy(const QString& from, const QString& to) {
    QDir().mkpath(QFileInfo(to).path());
    QVERIFY2(QFile::copy(from, to), qPrintable(to));
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

scan::ScanResult scanOf(const QStringList& roots, const QString& covers, bool writeCovers = true) {
    scan::ScanOptions options;
    options.roots = roots;
    options.discId = QStringLiteral("dvd042x");
    options.coversFolder = covers;
    options.writeAttachedCovers = writeCovers;
    return scan::scanFolders(options);
}

const scan::FoundFilm* titled(const scan::ScanResult& result, const QString& title) {
    for (const scan::FoundFilm& f : result.films)
        if (f.title == title)
            return &f;
    return nullptr;
}

QStringList titles(const scan::ScanResult& result) {
    QStringList out;
    for (const scan::FoundFilm& f : result.films)
        out << f.title;
    return out;
}

// The fields the title entry's boxes hold after these parts were opened in turn.
AviTexts entryTexts(const QStringList& parts) {
    FilmTotals totals;
    AviTexts texts;
    for (const QString& part : parts) {
        const std::optional<FilmResult> r = inspectFilm(totals, part, AviLanguage::English);
        if (!r)
            return {};
        totals = r->totals;
        texts = r->texts;
    }
    return texts.shown();
}

} // namespace

bool TestDiscScan::ffmpeg(const QStringList& args) const {
    QProcess p;
    p.start(m_ffmpeg, QStringList{"-loglevel", "error", "-y"} + args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void TestDiscScan::initTestCase() {
    KOVALT_REQUIRE_TOOL(tool, "ffmpeg", "ffmpeg");
    m_ffmpeg = tool;
    FilmWriter writer;
    writer.seconds = 1;
    QString error;
    QVERIFY2(writer.write(m_ffmpeg, film("a.mkv"), &error), qPrintable(error));
    QVERIFY2(writer.write(m_ffmpeg, film("a.mp4"), &error), qPrintable(error));
    writer.size = QStringLiteral("160x120");
    QVERIFY2(writer.write(m_ffmpeg, film("small.mkv"), &error), qPrintable(error));
    fixtures::writeJpeg(film("cover.jpg"), QSize(40, 30));
    fixtures::writeJpeg(film("other.jpg"), QSize(20, 10));
    QImage(8, 8, QImage::Format_RGB32).save(film("cover.png"), "PNG");
    FilmWriter avi;
    avi.videoCodec = QStringLiteral("mpeg4");
    avi.audioCodec = QStringLiteral("mp2");
    avi.seconds = 1;
    QVERIFY2(avi.write(m_ffmpeg, film("a.avi"), &error), qPrintable(error));
}

void TestDiscScan::namesKindsCoversAndParts() {
    QTemporaryDir root, covers;
    const QString r = root.path();
    // A film alone in its folder with an NFO and a folder picture.
    copy(film("a.mkv"), r + "/Heat (1995)/Heat.1995.1080p.BluRay.x264-GRP.mkv");
    put(r + "/Heat (1995)/Heat.1995.1080p.BluRay.x264-GRP.nfo",
        "<movie><title>Heat</title><genre>Crime</genre><actor><name>Al Pacino</name></actor>"
        "<plot>A thief and a cop.</plot><playcount>1</playcount></movie>");
    copy(film("cover.jpg"), r + "/Heat (1995)/Folder.JPG");
    // Several films in one folder: each its own poster; the folder's picture and movie.nfo are no one's.
    copy(film("a.mp4"), r + "/Mixed/Brazil.1985.DVDRip.mp4");
    copy(film("cover.jpg"), r + "/Mixed/Brazil.1985.DVDRip-Poster.jpeg");
    copy(film("a.mkv"), r + "/Mixed/Ran.mkv");
    copy(film("other.jpg"), r + "/Mixed/folder.jpg");
    put(r + "/Mixed/movie.nfo", "<movie><title>Everyone</title></movie>");
    // Parts named only by their marker: the folder names the film.
    copy(film("a.mkv"), r + "/Alien.1979.Directors.Cut/CD2.mkv");
    copy(film("a.mkv"), r + "/Alien.1979.Directors.Cut/CD1.mkv");
    put(r + "/Mixed/notes.txt", "x");

    const scan::ScanResult result = scanOf({r}, covers.path());
    QCOMPARE(titles(result), (QStringList{"ALIEN", "HEAT", "BRAZIL", "RAN"}));
    QCOMPARE(result.otherFiles, 6); // the NFOs, the pictures and the text file

    const scan::FoundFilm* heat = titled(result, "HEAT");
    QCOMPARE(heat->titleFrom, scan::TitleFrom::Nfo);
    QCOMPARE(heat->record.kind, QStringLiteral("Crime"));
    QCOMPARE(heat->record.actor, QStringLiteral("Al Pacino"));
    QCOMPARE(heat->record.plot, QStringLiteral("A thief and a cop."));
    QVERIFY(heat->record.saw);
    QCOMPARE(heat->record.cover, r + "/Heat (1995)/Folder.JPG"); // exactly as on disk
    QVERIFY(!heat->coverFromFilm);
    QCOMPARE(heat->record.id, QStringLiteral("DVD042X"));
    QVERIFY(heat->notes.isEmpty());

    const scan::FoundFilm* brazil = titled(result, "BRAZIL");
    QCOMPARE(brazil->titleFrom, scan::TitleFrom::Name);
    QCOMPARE(brazil->record.cover, r + "/Mixed/Brazil.1985.DVDRip-Poster.jpeg");
    QVERIFY(titled(result, "RAN")->record.cover.isEmpty());
    QVERIFY(titled(result, "RAN")->record.kind.isEmpty());

    const scan::FoundFilm* alien = titled(result, "ALIEN");
    QCOMPARE(alien->titleFrom, scan::TitleFrom::Folder);
    QCOMPARE(alien->files, (QStringList{r + "/Alien.1979.Directors.Cut/CD1.mkv", r + "/Alien.1979.Directors.Cut/CD2.mkv"}));
    QVERIFY(alien->readable);
    // The technical fields are the title entry's for the same parts, summed as it sums them.
    const AviTexts entry = entryTexts(alien->files);
    QCOMPARE(alien->record.parts, QStringLiteral("2"));
    QCOMPARE(alien->record.length, entry.duration);
    QCOMPARE(alien->record.sizeMb, entry.sizeMb);
    QCOMPARE(alien->record.videoCodec, QStringLiteral("H264"));
    QCOMPARE(alien->record.width + "x" + alien->record.height, QStringLiteral("320x240"));
    QCOMPARE(alien->record.audioCodec, entry.audioCodec);
    QCOMPARE(alien->record.sampleRate, entry.sampleRate);
}

void TestDiscScan::leftOutFiles() {
    QTemporaryDir root, covers;
    const QString r = root.path();
    copy(film("a.mkv"), r + "/Heat/Heat.mkv");
    copy(film("a.mkv"), r + "/Heat/sample.mkv");
    copy(film("a.mkv"), r + "/Heat/Heat-trailer.mp4");
    copy(film("a.mkv"), r + "/Heat/Extras/Interview.mkv");
    copy(film("a.mkv"), r + "/Heat/Heat - Making of.mkv");
    copy(film("a.mkv"), r + "/Lost/Lost.S01E02.mkv");
    copy(film("a.mkv"), r + "/.hidden/Secret.mkv");
    copy(film("a.mkv"), r + "/Heat/.Secret.mkv");
    const scan::ScanResult result = scanOf({r}, covers.path());
    QCOMPARE(titles(result), QStringList{"HEAT"});
    QStringList leftOut;
    for (const scan::LeftOutFile& f : result.leftOut)
        leftOut << f.path.mid(r.size() + 1) + " = " + f.why;
    QCOMPARE(leftOut, (QStringList{"Heat/Heat - Making of.mkv = an extra (making of, featurette, deleted scene...)",
                                   "Heat/Heat-trailer.mp4 = a trailer", "Heat/sample.mkv = a sample",
                                   "Heat/Extras/Interview.mkv = an extra (making of, featurette, deleted scene...)",
                                   "Lost/Lost.S01E02.mkv = an episode of a series"}));
}

// Numbers in names by their value and letter case not counting, in files and in folders alike.
void TestDiscScan::filmsInTheOrderAFileManagerShows() {
    QTemporaryDir root, covers;
    const QString r = root.path();
    for (const char* name : {"Rocky 10.mkv", "rocky 2.mkv", "Rocky 1.mkv", "Film 007.mkv", "Film 7b.mkv"})
        copy(film("a.mkv"), r + u'/' + QLatin1String(name));
    for (const char* folder : {"Alien 12", "alien 3", "Alien 1"})
        copy(film("a.mkv"), r + u'/' + QLatin1String(folder) + "/movie.mkv");
    const scan::ScanResult result = scanOf({r}, covers.path());
    QCOMPARE(titles(result), (QStringList{"FILM 007", "FILM 7B", "ROCKY 1", "ROCKY 2", "ROCKY 10", "ALIEN 1",
                                          "ALIEN 3", "ALIEN 12"}));
}

void TestDiscScan::partsThatDoNotBelongTogether() {
    QTemporaryDir root, covers;
    const QString r = root.path();
    copy(film("a.mkv"), r + "/Heat.cd1.mkv");
    copy(film("small.mkv"), r + "/Heat.cd2.mkv"); // another frame size
    copy(film("a.mkv"), r + "/Ran.cd1.mkv");
    copy(film("a.mp4"), r + "/Ran.cd3.mp4");
    const scan::ScanResult result = scanOf({r}, covers.path());
    QCOMPARE(titles(result), (QStringList{"HEAT", "RAN"}));
    const scan::FoundFilm* heat = titled(result, "HEAT");
    QVERIFY(!heat->readable);
    QVERIFY(!heat->canInsert());
    QVERIFY2(heat->notes.join(u'|').contains("Files have different resolutions"), qPrintable(heat->notes.join(u'|')));
    const scan::FoundFilm* ran = titled(result, "RAN");
    QVERIFY(ran->readable); // MKV and MP4 are read by the same inspection
    QCOMPARE(ran->notes, QStringList{"part 2 is missing"});
}

// A sample or an extra named a little differently from the film beside it is left out, and the film
// keeps its folder's NFO and picture.
void TestDiscScan::extrasNeverTakeTheFilmsPlace() {
    QTemporaryDir root, covers;
    const QString r = root.path();
    copy(film("a.mkv"), r + "/Zodiac (2007)/Zodiac (2007).mkv");
    copy(film("small.mkv"), r + "/Zodiac (2007)/Zodiac (2007) sample.mkv");
    copy(film("small.mkv"), r + "/Zodiac (2007)/Zodiac.2007.trailer.mkv");
    copy(film("small.mkv"), r + "/Zodiac (2007)/Trailer/Zodiac teaser.mkv");
    copy(film("cover.jpg"), r + "/Zodiac (2007)/folder.jpg");
    copy(film("a.mkv"), r + "/Heat (1995)/Heat (1995).mkv");
    copy(film("small.mkv"), r + "/Heat (1995)/Heat (1995)-featurette.mkv");
    put(r + "/Heat (1995)/movie.nfo", "<movie><title>Heat</title><genre>Crime</genre></movie>");
    copy(film("small.mkv"), r + "/Alien.1979/Sample/sample-alien.1979.mkv");
    copy(film("a.mkv"), r + "/Alien.1979/Alien.1979.mkv");
    const scan::ScanResult result = scanOf({r}, covers.path());
    QCOMPARE(titles(result), (QStringList{"ALIEN", "HEAT", "ZODIAC"}));
    QCOMPARE(titled(result, "ZODIAC")->record.width, QStringLiteral("320"));
    QCOMPARE(titled(result, "ZODIAC")->record.cover, r + "/Zodiac (2007)/folder.jpg");
    QCOMPARE(titled(result, "HEAT")->titleFrom, scan::TitleFrom::Nfo);
    QCOMPARE(titled(result, "HEAT")->record.kind, QStringLiteral("Crime"));
    QStringList leftOut;
    for (const scan::LeftOutFile& f : result.leftOut)
        leftOut << f.path.mid(r.size() + 1) + " = " + f.why;
    QCOMPARE(leftOut, (QStringList{"Alien.1979/Sample/sample-alien.1979.mkv = a sample",
                                   "Heat (1995)/Heat (1995)-featurette.mkv = an extra (making of, featurette, deleted scene...)",
                                   "Zodiac (2007)/Zodiac (2007) sample.mkv = a sample",
                                   "Zodiac (2007)/Zodiac.2007.trailer.mkv = a trailer",
                                   "Zodiac (2007)/Trailer/Zodiac teaser.mkv = a trailer"}));
}

// Subfolders named by a part marker alone hold the parts of one film.
void TestDiscScan::partsInSubfolders() {
    QTemporaryDir root, covers;
    const QString r = root.path();
    copy(film("a.mkv"), r + "/Trois Couleurs Bleu (1993)/CD1/Trois.Couleurs.Bleu.1993.cd1.mkv");
    copy(film("a.mkv"), r + "/Trois Couleurs Bleu (1993)/CD2/Trois.Couleurs.Bleu.1993.cd2.mkv");
    copy(film("a.mkv"), r + "/Brazil (1985)/Disc 1/movie.mkv");
    copy(film("a.mkv"), r + "/Brazil (1985)/Disc 2/movie.mkv");
    copy(film("cover.jpg"), r + "/Brazil (1985)/poster.jpg");
    const scan::ScanResult result = scanOf({r}, covers.path());
    QCOMPARE(titles(result), (QStringList{"BRAZIL", "TROIS COULEURS BLEU"}));
    const scan::FoundFilm* bleu = titled(result, "TROIS COULEURS BLEU");
    QCOMPARE(bleu->parts(), 2);
    QCOMPARE(bleu->record.parts, QStringLiteral("2"));
    QVERIFY2(bleu->notes.isEmpty(), qPrintable(bleu->notes.join(u'|')));
    const scan::FoundFilm* brazil = titled(result, "BRAZIL");
    QCOMPARE(brazil->titleFrom, scan::TitleFrom::Folder);
    QCOMPARE(brazil->files, (QStringList{r + "/Brazil (1985)/Disc 1/movie.mkv", r + "/Brazil (1985)/Disc 2/movie.mkv"}));
    QCOMPARE(brazil->record.cover, r + "/Brazil (1985)/poster.jpg");
}

// Among copies of one title the one a user would keep goes in; the others say which and why.
void TestDiscScan::bestCopyKept() {
    TempCatalogue cat;
    QTemporaryDir root, covers;
    const QString r = root.path();
    copy(film("small.mkv"), r + "/Backup/The.Matrix.1999.720p.mkv");
    copy(film("a.mkv"), r + "/Films/The Matrix (1999)/The.Matrix.1999.1080p.mkv");
    copy(film("cover.jpg"), r + "/Films/The Matrix (1999)/poster.jpg");
    copy(film("a.mkv"), r + "/Backup/Heat.1995.mkv"); // more pixels, but the other has an NFO
    copy(film("small.mkv"), r + "/Films/Heat (1995)/Heat.1995.mkv");
    put(r + "/Films/Heat (1995)/Heat.1995.nfo", "<movie><title>Heat</title></movie>");
    copy(film("a.mkv"), r + "/Backup/Ran.mkv"); // alike but for a cover
    copy(film("a.mkv"), r + "/Films/Ran.mkv");
    copy(film("cover.jpg"), r + "/Films/Ran.jpg");
    scan::ScanResult result = scanOf({r}, covers.path());
    scan::markStatuses(result.films);
    QStringList outcome;
    for (const scan::FoundFilm& f : result.films)
        outcome << f.files.first().mid(r.size() + 1) + " " +
                       (f.status == scan::FilmStatus::New ? QStringLiteral("new") : scan::texts::notInsertedWhy(f, AviLanguage::English));
    QCOMPARE(outcome, (QStringList{
        "Backup/Heat.1995.mkv another copy is kept: " + r + "/Films/Heat (1995)/Heat.1995.mkv (it has an NFO)",
        "Backup/Ran.mkv another copy is kept: " + r + "/Films/Ran.mkv (it has a cover)",
        "Backup/The.Matrix.1999.720p.mkv another copy is kept: " + r +
            "/Films/The Matrix (1999)/The.Matrix.1999.1080p.mkv (it has more pixels)",
        "Films/Ran.mkv new", "Films/Heat (1995)/Heat.1995.mkv new",
        "Films/The Matrix (1999)/The.Matrix.1999.1080p.mkv new"}));
}

void TestDiscScan::aviAndMatroskaParts() {
    QTemporaryDir root, covers;
    const QString r = root.path();
    copy(film("a.avi"), r + "/Heat.cd1.avi");
    copy(film("a.mkv"), r + "/Heat.cd2.mkv");
    const scan::ScanResult result = scanOf({r}, covers.path());
    QCOMPARE(titles(result), QStringList{"HEAT"});
    QVERIFY(!result.films[0].readable);
    QCOMPARE(result.films[0].mismatch, QStringLiteral("The parts are files of different kinds"));
    QCOMPARE(result.films[0].notes, QStringList{r + "/Heat.cd2.mkv: The parts are files of different kinds (not inserted)"});
}

// An AVI whose data ends before its chunks do is refused as incomplete, as a cut-short MKV is.
void TestDiscScan::cutShortAviIsIncomplete() {
    QTemporaryDir root, covers;
    const QString r = root.path();
    const QByteArray whole = bytesOf(film("a.avi"));
    put(r + "/Heat.avi", whole.left(whole.size() * 2 / 3));
    copy(film("a.avi"), r + "/Ran.avi");
    const scan::ScanResult result = scanOf({r}, covers.path());
    QCOMPARE(titles(result), (QStringList{"HEAT", "RAN"}));
    const scan::FoundFilm* heat = titled(result, "HEAT");
    QVERIFY(!heat->readable);
    QCOMPARE(heat->notes.size(), 1);
    QVERIFY2(heat->notes[0].startsWith(r + "/Heat.avi: This film file is incomplete: "), qPrintable(heat->notes[0]));
    QVERIFY(titled(result, "RAN")->readable);
    // The title entry's inspection says the same.
    try {
        inspectFilm({}, r + "/Heat.avi", AviLanguage::Italian);
        QFAIL("a cut-short AVI was read");
    } catch (const AviError& error) {
        QCOMPARE(error.kind(), AviError::Kind::IncompleteFilm);
        QVERIFY2(error.message().startsWith("Il file del film è incompleto: presenti "), qPrintable(error.message()));
    }
}

// The Cover field names a JPEG: a PNG beside the film is stored converted in the covers folder.
void TestDiscScan::pngCoverConverted() {
    TempCatalogue cat;
    QTemporaryDir root, covers;
    const QString r = root.path();
    copy(film("a.mkv"), r + "/Heat (1995)/Heat.1995.mkv");
    copy(film("cover.png"), r + "/Heat (1995)/poster.png");
    copy(film("a.mkv"), r + "/Ran (1985)/Ran.1985.mkv");
    put(r + "/Ran (1985)/folder.png", "not a picture");
    const scan::ScanResult result = scanOf({r}, covers.path());
    const scan::FoundFilm* heat = titled(result, "HEAT");
    QVERIFY2(heat->record.cover.startsWith(covers.path() + "/HEAT-"), qPrintable(heat->record.cover));
    QVERIFY(heat->record.cover.endsWith(".jpg"));
    QVERIFY(!QFileInfo::exists(heat->record.cover)); // staged until the film goes in
    QCOMPARE(scan::insertFilms(result.films).inserted, 2);
    QVERIFY(bytesOf(heat->record.cover).startsWith("\xFF\xD8\xFF"));
    QCOMPARE(QImage(heat->record.cover).size(), QSize(8, 8));
    QVERIFY(!heat->coverFromFilm);
    const scan::FoundFilm* ran = titled(result, "RAN");
    QVERIFY(ran->record.cover.isEmpty());
    QCOMPARE(ran->notes, QStringList{"folder.png is no PNG picture that can be read: not used as the cover"});
}

// An NFO that is only a link, or a release group's notes, is said to be so, not in the XML reader's words.
void TestDiscScan::nfoThatIsNoXml() {
    QTemporaryDir root, covers;
    const QString r = root.path();
    copy(film("a.mkv"), r + "/Heat (1995)/Heat.1995.mkv");
    put(r + "/Heat (1995)/Heat.1995.nfo", "https://www.imdb.com/title/tt0113277/\r\n");
    copy(film("a.mkv"), r + "/Ran (1985)/Ran.1985.DVDRip-GRP.mkv");
    put(r + "/Ran (1985)/Ran.1985.DVDRip-GRP.nfo", "\xdb\xdb\xb2 GRP \xb2\xdb\xdb\r\nRan\r\nhttp://www.imdb.com/title/tt0089881/\r\n");
    put(r + "/Ran (1985)/movie.nfo", "<movie><title>Ran</title><genre>Drama</genre></movie>");
    const scan::ScanResult result = scanOf({r}, covers.path());
    QCOMPARE(titled(result, "HEAT")->notes, QStringList{"Heat.1995.nfo holds no film details (only a link)"});
    const scan::FoundFilm* ran = titled(result, "RAN");
    QCOMPARE(ran->notes, QStringList{"Ran.1985.DVDRip-GRP.nfo is not a film description"});
    QCOMPARE(ran->record.kind, QStringLiteral("Drama")); // movie.nfo beside it still read
    QCOMPARE(ran->titleFrom, scan::TitleFrom::Nfo);
}

void TestDiscScan::hostileTree() {
    QTemporaryDir root, covers;
    const QString r = root.path();
    copy(film("a.mkv"), r + "/Heat/Heat.mkv");
    // A link back up the tree, and a second path to a folder: each folder is read once.
    QVERIFY(QFile::link(r, r + "/Heat/loop"));
    QVERIFY(QFile::link(r + "/Heat", r + "/Another way"));
    // Pipes named as a film, an NFO and a poster: never opened (an open would wait for a writer).
    QCOMPARE(::mkfifo(QFile::encodeName(r + "/Heat/Pipe.mkv").constData(), 0600), 0);
    QCOMPARE(::mkfifo(QFile::encodeName(r + "/Heat/Heat.nfo").constData(), 0600), 0);
    QCOMPARE(::mkfifo(QFile::encodeName(r + "/Heat/Heat.jpg").constData(), 0600), 0);
    // A name that is not UTF-8 (Latin-1 "Café"): read as Latin-1 for its title, still opened by its bytes.
    const QByteArray latin = QFile::encodeName(r) + "/Caf\xe9.1999.mkv";
    {
        const QByteArray bytes = bytesOf(film("a.mkv"));
        const int fd = ::open(latin.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(fd);
    }
    const scan::ScanResult result = scanOf({r}, covers.path());
    ::unlink(latin.constData()); // a name QTemporaryDir cannot spell
    QCOMPARE(titles(result), (QStringList{"CAF\u00C9", "HEAT"})); // the root's own files first
    const scan::FoundFilm* cafe = titled(result, "CAF\u00C9");
    QVERIFY(cafe->readable);
    QCOMPARE(cafe->record.videoCodec, QStringLiteral("H264"));
    QCOMPARE(cafe->files, QStringList{r + "/Caf\u00E9.1999.mkv"});
    QCOMPARE(cafe->notes, QStringList{"the name Caf\u00E9.1999.mkv is not UTF-8: read as Latin-1 (Windows-1252)"});
    const scan::FoundFilm* heat = titled(result, "HEAT");
    QVERIFY(heat->readable);
    QVERIFY(heat->record.cover.isEmpty());
    QCOMPARE(heat->titleFrom, scan::TitleFrom::Name); // the pipe in the NFO's place was not opened
    QVERIFY(heat->notes.isEmpty());
    QCOMPARE(result.leftOut.size(), 1);
    QCOMPARE(result.leftOut[0].reason, scan::LeftOutReason::NotAFile);
    // The real path is read, though the link's name comes first; the link is the one named.
    QCOMPARE(result.leftOut[0].path, r + "/Heat/Pipe.mkv");
    QCOMPARE(heat->files, QStringList{r + "/Heat/Heat.mkv"});
    QCOMPARE(result.notes, (QStringList{"Folder already read through another path: " + r + "/Another way leads to " + r + "/Heat",
                                        "Folder already read through another path: " + r + "/Heat/loop leads to " + r}));
}

void TestDiscScan::unreadableFolderIsANote() {
    QTemporaryDir root, covers;
    const QString r = root.path();
    put(r + "/Locked/Heat.mkv", "x");
    put(r + "/Open/readme.txt", "x");
    put(r + "/Open/Ran.avi", "x");
    QVERIFY(QFile::setPermissions(r + "/Locked", QFileDevice::Permissions()));
    QVERIFY(QFile::setPermissions(r + "/Open/Ran.avi", QFileDevice::Permissions()));
    // A missing root is a note too, and the other roots are still read.
    const QString outcome = support::withPermissionsBinding([&] {
        const scan::ScanResult result = scanOf({r + "/Missing", r}, covers.path());
        QString films;
        for (const scan::FoundFilm& f : result.films)
            films += QStringLiteral(" %1 readable=%2 %3").arg(f.title).arg(f.readable).arg(f.notes.join(u'|'));
        return result.notes.join(u'|') + QStringLiteral(" other=%1").arg(result.otherFiles) + films;
    });
    QFile::setPermissions(r + "/Locked", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // An unreadable film file is listed with a note, and never inserted.
    QCOMPARE(outcome, "Folder not read: " + r + "/Missing (No such file or directory)|Folder not read: " + r +
                          "/Locked (Permission denied) other=1 RAN readable=0 cannot be read: " + r + "/Open/Ran.avi");
}

void TestDiscScan::attachedCovers_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("muxing");
    QTest::addColumn<QString>("expected"); // the picture whose bytes are stored; "png": a converted PNG
    const QString mkv = film("a.mkv"), mp4 = film("a.mp4");
    QTest::newRow("Matroska: cover.* preferred") << mkv << QStringList{"-attach", film("other.jpg"), "-metadata:s:t:0",
                                                                       "mimetype=image/jpeg", "-attach", film("cover.jpg"),
                                                                       "-metadata:s:t:1", "mimetype=image/jpeg", "-c", "copy"}
                                                 << film("cover.jpg");
    QTest::newRow("Matroska: a PNG stored as JPEG")
        << mkv << QStringList{"-attach", film("cover.png"), "-metadata:s:t:0", "mimetype=image/png", "-c", "copy"} << "png";
    QTest::newRow("MP4 covr") << mp4 << QStringList{"-i", film("cover.jpg"), "-map", "0", "-map", "1", "-c", "copy",
                                                   "-disposition:v:1", "attached_pic"}
                              << film("cover.jpg");
}

void TestDiscScan::attachedCovers() {
    QFETCH(QString, source);
    QFETCH(QStringList, muxing);
    QFETCH(QString, expected);
    TempCatalogue cat;
    QTemporaryDir root, covers;
    const QString target = root.filePath("Heat.1995/Heat.1995" + source.mid(source.lastIndexOf(u'.')));
    QDir().mkpath(root.filePath("Heat.1995"));
    QVERIFY(ffmpeg(QStringList{"-i", source} + muxing + QStringList{target}));
    const QString coversFolder = covers.filePath("kovalt/covers"); // made by the scan
    scan::ScanResult result = scanOf({root.path()}, coversFolder);
    QCOMPARE(result.films.size(), 1);
    const scan::FoundFilm heat = result.films[0]; // a copy: the scan below replaces `result`
    QVERIFY(heat.coverFromFilm);
    QVERIFY2(heat.record.cover.startsWith(coversFolder + "/HEAT-"), qPrintable(heat.record.cover));
    QVERIFY(!QFileInfo::exists(heat.record.cover)); // staged: it takes its name when the film goes in
    QCOMPARE(scan::insertFilms(result.films).inserted, 1);
    const QByteArray stored = bytesOf(heat.record.cover);
    if (expected == "png")
        QCOMPARE(QImage::fromData(stored, "JPEG").size(), QSize(8, 8));
    else
        QCOMPARE(stored, bytesOf(expected));
    // Scanned again: the same picture is found stored, not stored twice.
    result = scanOf({root.path()}, coversFolder);
    QCOMPARE(result.films[0].record.cover, heat.record.cover);
    QCOMPARE(QDir(coversFolder).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void TestDiscScan::attachedCoverTooLarge() {
    QTemporaryDir root, covers;
    QByteArray huge(scan::kAttachedPictureLimit + 1024, 'x');
    huge.replace(0, 3, "\xFF\xD8\xFF");
    put(root.filePath("huge.jpg"), huge);
    const QString target = root.filePath("Films/Heat.mkv");
    QDir().mkpath(root.filePath("Films"));
    QVERIFY(ffmpeg({"-i", film("a.mkv"), "-attach", root.filePath("huge.jpg"), "-metadata:s:t:0", "mimetype=image/jpeg",
                    "-c", "copy", target}));
    const scan::ScanResult result = scanOf({root.filePath("Films")}, covers.path());
    QCOMPARE(result.films.size(), 1);
    QVERIFY(result.films[0].readable);
    QVERIFY(result.films[0].record.cover.isEmpty());
    QCOMPARE(result.films[0].notes, QStringList{"the picture attached to the film is too large (16 MB): not used"});
    QVERIFY(QDir(covers.path()).isEmpty());
}

void TestDiscScan::attachedPicturesNotStored_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("note");
    QTest::newRow("no picture at all") << QByteArray("plain text, not a picture") << "it is no JPEG or PNG picture";
    // A real JPEG whose frame header claims another size: past what JPEG itself allows (65,500), or
    // past the pixels any picture the program shows may have.
    const auto claiming = [&](const QByteArray& size) {
        QByteArray bytes = bytesOf(film("cover.jpg"));
        const qsizetype frame = bytes.indexOf("\xFF\xC0");
        if (frame >= 0)
            bytes.replace(frame + 5, 4, size);
        return bytes;
    };
    QTest::newRow("a JPEG of 65,535 x 65,535") << claiming(QByteArray("\xFF\xFF\xFF\xFF", 4))
                                               << "it is no picture that can be read";
    QTest::newRow("a JPEG of 30,000 x 30,000") << claiming(QByteArray("\x75\x30\x75\x30", 4))
                                               << "the picture is too large (30000 x 30000 pixels, more than 100 million)";
}

// A picture attached to a film that is no picture, or that claims a size no cover has, is noted and
// never stored.
void TestDiscScan::attachedPicturesNotStored() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, note);
    QTemporaryDir root, covers;
    put(root.filePath("cover.jpg"), bytes);
    QDir().mkpath(root.filePath("Films"));
    QVERIFY(ffmpeg({"-i", film("a.mkv"), "-attach", root.filePath("cover.jpg"), "-metadata:s:t:0", "mimetype=image/jpeg",
                    "-c", "copy", root.filePath("Films/Heat.mkv")}));
    const scan::ScanResult result = scanOf({root.filePath("Films")}, covers.path());
    QCOMPARE(result.films.size(), 1);
    QVERIFY(result.films[0].readable);
    QVERIFY(result.films[0].record.cover.isEmpty());
    QCOMPARE(result.films[0].notes, QStringList{"the picture attached to the film was not saved: " + note});
    QVERIFY(QDir(covers.path()).isEmpty());
}

void TestDiscScan::dryRunWritesNoCover() {
    QTemporaryDir root, covers;
    QVERIFY(ffmpeg({"-i", film("a.mkv"), "-attach", film("cover.jpg"), "-metadata:s:t:0", "mimetype=image/jpeg", "-c",
                    "copy", root.filePath("Heat.mkv")}));
    const QString coversFolder = covers.filePath("covers");
    const scan::ScanResult dry = scanOf({root.path()}, coversFolder, false);
    QVERIFY(!QFileInfo::exists(coversFolder));
    TempCatalogue cat;
    const scan::ScanResult real = scanOf({root.path()}, coversFolder, true);
    QCOMPARE(dry.films[0].record.cover, real.films[0].record.cover); // the path it would have had
    QCOMPARE(scan::insertFilms(real.films).inserted, 1);
    QVERIFY(QFileInfo::exists(real.films[0].record.cover));
}

void TestDiscScan::storedCoverNeverReplacesAnother() {
    QTemporaryDir covers;
    const scan::CoverStore store(covers.path(), true);
    const QByteArray heat = bytesOf(film("cover.jpg")), other = bytesOf(film("other.jpg"));
    // Each picture stored as its film's insert would store it: staged, then put in place.
    const auto stored = [&](const QByteArray& jpeg, const QString& title) {
        const scan::StoredCover cover = store.store(jpeg, title);
        if (cover.staged) {
            [&] { QVERIFY(!QFileInfo::exists(cover.path)); }();
            cover.staged->place();
        }
        return cover.path;
    };
    const QString first = stored(heat, "HEAT");
    QCOMPARE(stored(heat, "HEAT"), first); // the same picture again: the same file
    const QString second = stored(other, "HEAT");
    QVERIFY(second != first);
    // A file already holding the name a picture would get, with other bytes, is left as it is.
    const QString third = covers.filePath("RAN-" + QCryptographicHash::hash(heat, QCryptographicHash::Sha1).toHex().left(10) + ".jpg");
    put(third, "not this picture");
    const QString moved = stored(heat, "RAN");
    QCOMPARE(moved, third.chopped(4) + "-2.jpg");
    QCOMPARE(bytesOf(third), QByteArray("not this picture"));
    QCOMPARE(bytesOf(first), heat);
    QCOMPARE(bytesOf(second), other);
    QCOMPARE(bytesOf(moved), heat);
    QCOMPARE(QDir(covers.path()).entryList(QDir::Files | QDir::Hidden).size(), 4); // no temporary left
}

void TestDiscScan::coverPathTooLongIsCopied() {
    QTemporaryDir root, covers;
    // A path past the Cover field's 200 characters would be stored cut, naming no file.
    const QString deep = root.filePath(QString(120, u'd') + "/" + QString(90, u'e'));
    copy(film("a.mkv"), deep + "/Heat.mkv");
    copy(film("cover.jpg"), deep + "/Heat.jpg");
    TempCatalogue cat;
    const scan::ScanResult result = scanOf({root.path()}, covers.path());
    QCOMPARE(result.films.size(), 1);
    const scan::FoundFilm& heat = result.films[0];
    QVERIFY2(heat.record.cover.startsWith(covers.path() + "/HEAT-"), qPrintable(heat.record.cover));
    QVERIFY(!heat.coverFromFilm);
    QCOMPARE(scan::insertFilms(result.films).inserted, 1);
    QCOMPARE(bytesOf(heat.record.cover), bytesOf(film("cover.jpg")));
}

void TestDiscScan::cancelStopsSoon() {
    QTemporaryDir root, covers;
    for (int i = 0; i < 5; ++i)
        copy(film("a.mkv"), root.filePath(QStringLiteral("Film %1.mkv").arg(i)));
    std::atomic_bool stop{false};
    scan::ScanOptions options;
    options.roots = {root.path()};
    options.coversFolder = covers.path();
    options.cancel = &stop;
    int seen = 0;
    options.onFilm = [&](const scan::FoundFilm&) {
        if (++seen == 2)
            stop = true;
    };
    const scan::ScanResult result = scan::scanFolders(options);
    QVERIFY(result.cancelled);
    QCOMPARE(result.films.size(), 2);
}

namespace {

scan::FoundFilm madeFilm(const QString& title) {
    scan::FoundFilm f;
    f.title = title;
    f.files = {QStringLiteral("/films/") + title + QStringLiteral(".mkv")};
    f.record.title = title;
    f.record.id = QStringLiteral("DVD1");
    f.record.parts = QStringLiteral("1");
    f.record.videoCodec = QStringLiteral("H264");
    f.record.length = QStringLiteral("01:30:00");
    f.record.sizeMb = QStringLiteral("700");
    return f;
}


} // namespace

void TestDiscScan::statusesAgainstCatalogueAndScan() {
    TempCatalogue cat;
    cat.addFilm({.title = "heat"});
    QList<scan::FoundFilm> films{madeFilm("HEAT"), madeFilm("RAN"), madeFilm("BRAZIL"), madeFilm("RAN"),
                                 madeFilm("ALIEN"), madeFilm("ALIEN")};
    films[4].readable = false; // an unreadable ALIEN leaves the title to the readable one
    scan::markStatuses(films);
    using S = scan::FilmStatus;
    QList<S> statuses;
    for (const scan::FoundFilm& f : films)
        statuses << f.status;
    QCOMPARE(statuses, (QList<S>{S::InCatalogue, S::New, S::New, S::Repeated, S::New, S::New}));
}

void TestDiscScan::insertWritesTheRecords() {
    TempCatalogue cat;
    QTemporaryDir root, covers;
    copy(film("a.mkv"), root.filePath("Heat.1995.mkv"));
    put(root.filePath("Heat.1995.nfo"), "<movie><title>Heat</title><genre>Crime</genre><watched>true</watched></movie>");
    copy(film("cover.jpg"), root.filePath("Heat.1995.jpg"));
    scan::ScanResult result = scanOf({root.path()}, covers.path());
    scan::markStatuses(result.films);
    const scan::InsertOutcome done = scan::insertFilms(result.films);
    QCOMPARE(done.inserted, 1);
    QVERIFY(done.refused.isEmpty());
    db::Table t;
    t.setDatabaseName(store::kAlias);
    t.setTableName(store::kCatalogueFile);
    t.open();
    QVERIFY(t.findKey("HEAT"));
    // Every field as the insert confirmation writes the same record.
    for (const store::FieldText& f : store::fieldTexts(result.films[0].record)) {
        const QVariant stored = t.value(f.field);
        if (f.field == store::field::Saw)
            QCOMPARE(stored.toBool(), true);
        else if (f.field == store::field::Filesize)
            QCOMPARE(stored.toDouble(), f.text.toDouble());
        else
            QCOMPARE(stored.toString(), f.text);
    }
    QCOMPARE(t.value(store::field::Cover).toString(), root.filePath("Heat.1995.jpg"));
    QCOMPARE(t.value(store::field::Kind).toString(), QStringLiteral("Crime"));
    // Marked again, the film is now in the catalogue and an insert writes nothing.
    scan::markStatuses(result.films);
    QCOMPARE(result.films[0].status, scan::FilmStatus::InCatalogue);
    QCOMPARE(scan::insertFilms(result.films).inserted, 0);
    QCOMPARE(cat.count(), 1);
}

void TestDiscScan::failedWriteLeavesCatalogueAsBefore() {
    TempCatalogue cat;
    cat.addFilm({.title = "METROPOLIS"});
    // The catalogue on a small disk that fills up after a few records: a failure that is not the
    // key's, in the middle of the insert.
    const QByteArray catalogue = bytesOf(cat.catalogueFile());
    support::SmallDisk disk(cat.catalogueFolder(), 1024 * 1024);
    if (!disk.isMounted())
        KOVALT_SKIP_OUTSIDE_CI(QStringLiteral("a small disk cannot be mounted here (needs root)"));
    put(cat.catalogueFile(), catalogue);
    disk.fillLeaving(96 * 1024);
    QList<scan::FoundFilm> films;
    for (int i = 0; i < 200; ++i) {
        films << madeFilm(QStringLiteral("FILM %1").arg(i));
        films.last().record.plot = QString(4000, QChar(u'a' + i % 26));
    }
    try {
        scan::insertFilms(films);
        QFAIL("the full disk was not reported");
    } catch (const db::EngineError& error) {
        QCOMPARE(error.kind(), db::EngineError::Kind::DiskFull);
    }
    QCOMPARE(TempCatalogue::titles(store::kCatalogueFile), QStringList{"METROPOLIS"});
}

void TestDiscScan::refusedKeyIsRefusedAlone() {
    TempCatalogue cat;
    cat.addFilm({.title = "ran"});
    // Statuses not marked (or marked before another program added RAN): the key refuses it alone.
    const QList<scan::FoundFilm> films{madeFilm("HEAT"), madeFilm("RAN"), madeFilm("ALIEN"), madeFilm("")};
    const scan::InsertOutcome done = scan::insertFilms(films, AviLanguage::Italian);
    QCOMPARE(done.inserted, 2);
    QCOMPARE(done.refused.size(), 2);
    QCOMPARE(done.refused[0].index, 1);
    QCOMPARE(done.refused[0].why, QStringLiteral("già nel catalogo"));
    QCOMPARE(done.refused[1].index, 3);
    QCOMPARE(done.refused[1].why, QStringLiteral("nessun titolo"));
    QCOMPARE(TempCatalogue::titles(store::kCatalogueFile), (QStringList{"ALIEN", "HEAT", "ran"}));
}

QTEST_MAIN(TestDiscScan)
#include "tst_discscan.moc"
