// The scan's text rules, no files: release names to titles, part markers and the grouping of one
// folder's files into films, and which files are left out and why.
#include "scan/FilmTitle.h"
#include "scan/LeftOut.h"
#include "scan/PartGroups.h"
#include "scan/PartMarker.h"
#include "scan/ReleaseName.h"

#include <QtTest>

class TestScanNames : public QObject {
    Q_OBJECT
private slots:
    void releaseNames_data();
    void releaseNames();
    void chosenTitle_data();
    void chosenTitle();
    void partMarkers_data();
    void partMarkers();
    void grouping_data();
    void grouping();
    void leftOut_data();
    void leftOut();
};

void TestScanNames::releaseNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::newRow("dots, year, tags, group") << "The.Matrix.1999.1080p.BluRay.x264-GRP" << "The Matrix";
    QTest::newRow("starts with digits") << "12.Angry.Men.1957.1080p.BluRay.x264-GRP" << "12 Angry Men";
    QTest::newRow("a year as the title") << "1917.2019.2160p.WEB-DL.DDP5.1.HEVC-GRP" << "1917";
    QTest::newRow("digits, then the year") << "2001.A.Space.Odyssey.1968.REMASTERED.720p" << "2001 A Space Odyssey";
    QTest::newRow("a year-like number in the title") << "Blade.Runner.2049.2017.1080p.BluRay" << "Blade Runner 2049";
    QTest::newRow("underscores") << "the_big_lebowski_1998_dvdrip_xvid" << "the big lebowski";
    QTest::newRow("blanks and a year in brackets") << "Casablanca (1942) [1080p]" << "Casablanca";
    QTest::newRow("bracketed tags first") << "[YTS] Heat 1995 BRRip" << "Heat";
    QTest::newRow("no year: the first tag ends it") << "Alien.Director's.Cut.DVDRip.XviD-GRP" << "Alien Director's Cut";
    QTest::newRow("group hung on a codec") << "Heat.x264-SPARKS" << "Heat";
    QTest::newRow("group hung on the year") << "Heat.1995-GRP" << "Heat";
    QTest::newRow("dotted codec") << "Ran.H.264.AAC" << "Ran";
    QTest::newRow("dotted audio") << "Brazil.DD5.1.1080p" << "Brazil";
    QTest::newRow("language tag before the source") << "Amelie.FRENCH.DVDRip.XviD" << "Amelie";
    QTest::newRow("word tags stay inside a title") << "The.French.Connection.1971.PROPER.1080p" << "The French Connection";
    QTest::newRow("word tag at the end") << "Dune.EXTENDED.UNRATED" << "Dune";
    QTest::newRow("italian, multi") << "La.Dolce.Vita.1960.iTA.MULTI.BDRip" << "La Dolce Vita";
    QTest::newRow("a dash in the title kept") << "Spider-Man.2002.DVDRip" << "Spider-Man";
    QTest::newRow("a plain name") << "Metropolis" << "Metropolis";
    QTest::newRow("resolution first") << "1080p.Vertigo" << "Vertigo";
    QTest::newRow("4K and HDR") << "Tenet.4K.HDR.x265" << "Tenet";
    QTest::newRow("generic: movie") << "movie" << "";
    QTest::newRow("generic: Film in capitals") << "FILM" << "";
    QTest::newRow("generic: video with tags") << "video.1080p.x264" << "";
    QTest::newRow("generic: a part marker alone") << "CD1" << "";
    QTest::newRow("generic: only tags") << "1080p.BluRay.x264" << "";
}

void TestScanNames::releaseNames() {
    QFETCH(QString, name);
    QFETCH(QString, title);
    QCOMPARE(scan::titleFromReleaseName(name), title);
    QCOMPARE(scan::isGenericName(name), title.isEmpty());
}

void TestScanNames::chosenTitle_data() {
    QTest::addColumn<QString>("nfo");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("from");
    const int nfo = int(scan::TitleFrom::Nfo), name = int(scan::TitleFrom::Name), folder = int(scan::TitleFrom::Folder);
    QTest::newRow("the NFO first") << "Il Postino" << "Postman.1994.DVDRip" << "x" << "IL POSTINO" << nfo;
    QTest::newRow("the name") << "" << "The.Matrix.1999.1080p" << "Films" << "THE MATRIX" << name;
    QTest::newRow("generic name: the folder") << "" << "movie" << "Heat.1995.1080p.BluRay-GRP" << "HEAT" << folder;
    QTest::newRow("parts without a name: the folder") << "" << "" << "Brazil (1985)" << "BRAZIL" << folder;
    QTest::newRow("nothing reads: the name as it is") << "" << "movie" << "video" << "MOVIE" << name;
    QTest::newRow("capitals beyond ASCII") << "" << "Amélie.2001" << "x" << "AMÉLIE" << name;
    QTest::newRow("cut to 100") << QString(150, u'a') << "x" << "y" << QString(100, u'A') << nfo;
    QTest::newRow("NFO blanks tidied") << "  Ladri   di\nbiciclette " << "x" << "y" << "LADRI DI BICICLETTE" << nfo;
}

void TestScanNames::chosenTitle() {
    QFETCH(QString, nfo);
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QFETCH(QString, title);
    QFETCH(int, from);
    const scan::ChosenTitle chosen = scan::chooseTitle(nfo, name, folder);
    QCOMPARE(chosen.title, title);
    QCOMPARE(int(chosen.from), from);
}

void TestScanNames::partMarkers_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("number"); // 0: no marker
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("stem");
    QTest::newRow("cd blank") << "Heat CD1" << 1 << 0 << "Heat";
    QTest::newRow("cd dot") << "Heat.cd2" << 2 << 0 << "Heat";
    QTest::newRow("dvd dash") << "Heat-DVD2" << 2 << 0 << "Heat";
    QTest::newRow("part underscore") << "Heat_part_3" << 3 << 0 << "Heat";
    QTest::newRow("pt joined") << "Heat.pt1" << 1 << 0 << "Heat";
    QTest::newRow("disc in brackets") << "Heat (Disc 2)" << 2 << 0 << "Heat";
    QTest::newRow("disk then tags") << "Heat.1995.disk1.x264" << 1 << 0 << "Heat.1995.x264";
    QTest::newRow("CD1of2") << "Heat.CD1of2" << 1 << 2 << "Heat";
    QTest::newRow("marker alone") << "CD2" << 2 << 0 << "";
    QTest::newRow("no number") << "Heat.CD" << 0 << 0 << "";
    QTest::newRow("inside a word") << "Heatcd1" << 0 << 0 << "";
    QTest::newRow("DVD5 is a disc format") << "Heat.1995.DVD5.x264" << 0 << 0 << "";
    QTest::newRow("DVD 5 with a blank is a part") << "Heat DVD 5" << 5 << 0 << "Heat";
}

void TestScanNames::partMarkers() {
    QFETCH(QString, base);
    QFETCH(int, number);
    QFETCH(int, total);
    QFETCH(QString, stem);
    const std::optional<scan::PartMarker> marker = scan::partMarker(base);
    QCOMPARE(marker.has_value(), number > 0);
    if (!marker)
        return;
    QCOMPARE(marker->number, number);
    QCOMPARE(marker->total, total);
    QCOMPARE(marker->stem, stem);
}

namespace {

QList<scan::DiskName> names(const QStringList& files) {
    QList<scan::DiskName> out;
    for (const QString& f : files)
        out.append({QFile::encodeName(QStringLiteral("/d/") + f), QStringLiteral("/d/") + f});
    return out;
}

// The groups as text: "name: file,file [missing 2] [repeated 1]", one per group.
QStringList describe(const QList<scan::PartGroup>& groups) {
    QStringList out;
    for (const scan::PartGroup& g : groups) {
        QStringList files;
        for (const scan::DiskName& f : g.files)
            files << f.shown.mid(3);
        QString line = g.name + QStringLiteral(": ") + files.join(u',');
        if (!g.missing.isEmpty()) {
            QStringList m;
            for (int n : g.missing)
                m << QString::number(n);
            line += QStringLiteral(" [missing ") + m.join(u',') + u']';
        }
        if (g.repeatedNumber)
            line += QStringLiteral(" [repeated %1]").arg(g.repeatedNumber);
        out << line;
    }
    return out;
}

} // namespace

void TestScanNames::grouping_data() {
    QTest::addColumn<QStringList>("files"); // in name order, as the walk gives them
    QTest::addColumn<QStringList>("groups");
    QTest::newRow("two parts, one film") << QStringList{"Heat.CD1.avi", "Heat.CD2.avi"}
                                         << QStringList{"Heat: Heat.CD1.avi,Heat.CD2.avi"};
    QTest::newRow("number order, not name order")
        << QStringList{"Heat part 10.mkv", "Heat part 2.mkv", "Heat part 9.mkv"}
        << QStringList{"Heat: Heat part 2.mkv,Heat part 9.mkv,Heat part 10.mkv [missing 1,3,4,5,6,7,8]"};
    QTest::newRow("separators and case do not count") << QStringList{"heat_cd1.avi", "HEAT.cd2.avi"}
                                                      << QStringList{"heat: heat_cd1.avi,HEAT.cd2.avi"};
    QTest::newRow("a missing middle part") << QStringList{"Heat.cd1.avi", "Heat.cd3.avi"}
                                           << QStringList{"Heat: Heat.cd1.avi,Heat.cd3.avi [missing 2]"};
    QTest::newRow("CD1of2 alone") << QStringList{"Heat.CD1of2.avi"} << QStringList{"Heat: Heat.CD1of2.avi [missing 2]"};
    QTest::newRow("CD2 alone") << QStringList{"Heat.CD2.avi"} << QStringList{"Heat: Heat.CD2.avi [missing 1]"};
    QTest::newRow("Part 2 alone is a title") << QStringList{"Kill Bill Part 2.mkv"}
                                             << QStringList{"Kill Bill Part 2: Kill Bill Part 2.mkv"};
    QTest::newRow("different films side by side")
        << QStringList{"Alien.cd1.avi", "Alien.cd2.avi", "Brazil.mkv", "Heat.mkv"}
        << QStringList{"Alien: Alien.cd1.avi,Alien.cd2.avi", "Brazil: Brazil.mkv", "Heat: Heat.mkv"};
    QTest::newRow("parts without a name") << QStringList{"CD1.avi", "CD2.avi"} << QStringList{": CD1.avi,CD2.avi"};
    QTest::newRow("the same part twice") << QStringList{"Heat.cd1.avi", "Heat.cd1.mkv", "Heat.cd2.avi"}
                                         << QStringList{"Heat: Heat.cd1.avi,Heat.cd1.mkv,Heat.cd2.avi [repeated 1]"};
}

void TestScanNames::grouping() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, groups);
    QCOMPARE(describe(scan::groupParts(names(files))), groups);
}

void TestScanNames::leftOut_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("trail");
    QTest::addColumn<int>("reason"); // -1: a film
    const int sample = int(scan::LeftOutReason::Sample), trailer = int(scan::LeftOutReason::Trailer),
              extra = int(scan::LeftOutReason::Extra), episode = int(scan::LeftOutReason::Episode);
    QTest::newRow("a film") << "Heat.1995.mkv" << QStringList{"Heat"} << -1;
    QTest::newRow("sample") << "sample.mkv" << QStringList{} << sample;
    QTest::newRow("Sample in capitals") << "SAMPLE.avi" << QStringList{} << sample;
    QTest::newRow("-sample") << "heat-sample.mkv" << QStringList{} << sample;
    QTest::newRow("trailer") << "trailer.mp4" << QStringList{} << trailer;
    QTest::newRow("-trailer") << "Heat-trailer1.mov" << QStringList{} << trailer;
    QTest::newRow("in Extras") << "Interview.mkv" << QStringList{"Heat", "Extras"} << extra;
    QTest::newRow("in behind the scenes, any case") << "b.mkv" << QStringList{"BEHIND THE SCENES"} << extra;
    QTest::newRow("in Deleted Scenes") << "b.mkv" << QStringList{"Deleted Scenes"} << extra;
    QTest::newRow("making of") << "Heat - Making of the Film.mkv" << QStringList{} << extra;
    QTest::newRow("S01E02") << "Show.S01E02.720p.mkv" << QStringList{} << episode;
    QTest::newRow("s1e2 with a dot") << "show.s1.e2.mkv" << QStringList{} << episode;
    QTest::newRow("1x02") << "Show 1x02 Pilot.avi" << QStringList{} << episode;
    QTest::newRow("a frame size is no episode") << "Heat.1920x1080.mkv" << QStringList{} << -1;
    QTest::newRow("a word with sample inside") << "Samplers.mkv" << QStringList{} << -1;
    QTest::newRow("a folder named like a film") << "Heat.mkv" << QStringList{"Extras Films"} << -1;
}

void TestScanNames::leftOut() {
    QFETCH(QString, file);
    QFETCH(QStringList, trail);
    QFETCH(int, reason);
    const std::optional<scan::LeftOutReason> found = scan::leftOutReason(file, trail);
    QCOMPARE(found ? int(*found) : -1, reason);
}

QTEST_APPLESS_MAIN(TestScanNames)
#include "tst_scannames.moc"
