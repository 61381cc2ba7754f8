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
    void sceneNames_data();
    void sceneNames();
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
    QTest::newRow("no year: the first tag ends it") << "Alien.Director's.Cut.DVDRip.XviD-GRP" << "Alien";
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

// Scene and collection names by the class of rule they need, each written for this table.
void TestScanNames::sceneNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    const auto row = [](const char* rule, const char* name, const char* title) {
        QTest::addRow("%s: %s", rule, name) << QString::fromUtf8(name) << QString::fromUtf8(title);
    };
    // A four-digit number above next year is part of the title; a language before the year too.
    row("number", "Blade.Runner.2049.1080p.BluRay.x264-GRP", "Blade Runner 2049");
    row("number", "Death.Race.2050.2017.1080p.WEB-DL", "Death Race 2050");
    row("number", "2046.2004.720p.BluRay.x264", "2046");
    row("number", "Ocean's.Eleven.2001.720p", "Ocean's Eleven");
    row("number", "M.1931.720p.BluRay", "M");
    row("language", "The.Good.German.2006.DVDRip.XviD-GRP", "The Good German");
    row("language", "The.Italian.2005.DVDRip", "The Italian");
    row("language", "The.French.Dispatch.2021.1080p", "The French Dispatch");
    row("language", "The.Spanish.Prisoner.1997.DVDRip", "The Spanish Prisoner");
    row("language", "Inglourious.Basterds.2009.GERMAN.DL.1080p", "Inglourious Basterds");
    row("language", "Amelie.FRENCH.DVDRip.XviD", "Amelie");
    // Edition and version words are tags wherever they stand.
    row("edition", "Alien.1979.Directors.Cut.1080p.BluRay", "Alien");
    row("edition", "Kingdom.of.Heaven.Directors.Cut.2005.BluRay", "Kingdom of Heaven");
    row("edition", "Amadeus.Director.Cut.1984.DVDRip", "Amadeus");
    row("edition", "Zodiac.Director's.Cut.DVDRip.XviD-GRP", "Zodiac");
    row("edition", "Dune.Extended.Edition.1984.DVDRip", "Dune");
    row("edition", "Gladiator.EXTENDED.2000.1080p", "Gladiator");
    row("edition", "The.Warriors.Ultimate.Edition.1979", "The Warriors");
    row("edition", "Aliens.Special.Edition.1986.720p", "Aliens");
    row("edition", "Leon.Collector's.Edition.1994.DVDRip", "Leon");
    row("edition", "Le.Grand.Bleu.Edition.Collector.1988.FRENCH.DVDRip", "Le Grand Bleu");
    row("edition", "Seven.Samurai.Criterion.Edition.1954", "Seven Samurai");
    row("edition", "Metropolis.1927.UNCUT.REMASTERED.720p", "Metropolis");
    row("edition", "Limitless.2011.UNRATED.1080p", "Limitless");
    row("edition", "Brazil.Limited.1985.DVDRip", "Brazil");
    row("edition", "Avatar.3D.2009.1080p.BluRay", "Avatar");
    row("edition", "The.Hobbit.An.Unexpected.Journey.2012.HFR.48fps", "The Hobbit An Unexpected Journey");
    row("edition", "Akira.1988.10bit.HEVC", "Akira");
    row("edition", "Das.Boot.1981.Uncut.GERMAN.DL", "Das Boot");
    row("edition", "La.Haine.1995.TRUEFRENCH.DVDRip", "La Haine");
    row("edition", "Intouchables.2011.VFF.1080p", "Intouchables");
    row("edition", "Le.Samourai.1967.MULTi.1080p", "Le Samourai");
    row("edition", "Blade.Runner.The.Final.Cut.1982.1080p", "Blade Runner The Final Cut");
    row("edition", "A.Complete.Unknown.2024.1080p", "A Complete Unknown");
    row("edition", "The.Extended.Family.2012.DVDRip", "The Extended Family");
    // Brackets: an alternative title, tags, a counter; the year in them is kept as the year.
    row("brackets", "Il.Sorpasso.(The.Easy.Life).1962.DVDRip", "Il Sorpasso");
    row("brackets", "Ladri.di.biciclette.(Bicycle.Thieves).1948", "Ladri di biciclette");
    row("brackets", "AKIRA (BD 1080p HEVC 10bit FLAC)", "AKIRA");
    row("brackets", "Spirited Away (2001) (BD 1080p x265 10bit)", "Spirited Away");
    row("brackets", "(2)Zodiac (2007)", "Zodiac");
    row("brackets", "[ABC] Perfect Blue (1997) [BD 1080p]", "Perfect Blue");
    row("brackets", "Alien (Director's Cut) (1979)", "Alien");
    row("brackets", "Heat (1995 1080p BluRay)", "Heat");
    // A year between dashes.
    row("dashes", "Black Book-2006-TRUEFRENCH-DVDRip", "Black Book");
    row("dashes", "Heat-1995-DVDRip-XviD", "Heat");
    row("dashes", "X-Men.2000.1080p", "X-Men");
    // What stands before the title: a date, a language, a series label.
    row("before", "12.05.07.Zodiac.2007.DVDRip", "Zodiac");
    row("before", "It - Mediterraneo (1991)", "Mediterraneo");
    row("before", "Ita - La vita e bella 1997", "La vita e bella");
    row("before", "James_Bond-f03-Goldfinger", "Goldfinger");
    row("before", "James_Bond-f03-Goldfinger_1964_DVDRip", "Goldfinger");
    row("before", "It.2017.1080p.BluRay", "It");
    row("before", "It Follows 2014", "It Follows");
    // A hash names nothing.
    row("hash", "0123456789abcdef0123456789ABCDEF", "");
    // What a catalogue keeps.
    row("keep", "The.Godfather.Part.III.1990.1080p", "The Godfather Part III");
    row("keep", "Star.Wars.Episode.IV.A.New.Hope.1977.720p", "Star Wars Episode IV A New Hope");
    row("keep", "Star Wars Episode IV - A New Hope (1977)", "Star Wars Episode IV - A New Hope");
    row("keep", "Kill.Bill.Vol.2.2004.DVDRip", "Kill Bill Vol 2");
    row("keep", "Back.to.the.Future.Part.II.1989", "Back to the Future Part II");
    row("keep", "Terminator.2.Judgment.Day.1991.Extended", "Terminator 2 Judgment Day");
    row("keep", "The.Complete.Metropolis.2010", "The Complete Metropolis");
}

void TestScanNames::sceneNames() {
    QFETCH(QString, name);
    QFETCH(QString, title);
    QCOMPARE(scan::titleFromReleaseName(name), title);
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
    QTest::newRow("the folder's group before the name")
        << "" << "grp-the.big.lebowski" << "The.Big.Lebowski.1998.DVDRip.XviD-GRP" << "THE BIG LEBOWSKI" << name;
    QTest::newRow("a scene abbreviation: the folder")
        << "" << "xyz-mlhd" << "Mulholland.Drive.2001.DVDRip.XviD-XYZ" << "MULHOLLAND DRIVE" << folder;
    QTest::newRow("a hash: the folder")
        << "" << "0123456789abcdef0123456789abcdef" << "Heat.1995.1080p" << "HEAT" << folder;
    QTest::newRow("a dash in a title is no group") << "" << "Spider-Man.2002.DVDRip" << "Spider-Man.2002-GRP"
                                                   << "SPIDER-MAN" << name;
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
    QTest::newRow("capitals glued to the word") << "DogvilleCD1" << 1 << 0 << "Dogville";
    QTest::newRow("capitals glued, then tags") << "MatrixCD2.DivX" << 2 << 0 << "Matrix.DivX";
    QTest::newRow("a folder named CD 2") << "CD 2" << 2 << 0 << "";
    QTest::newRow("a folder named Disc1") << "Disc1" << 1 << 0 << "";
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

// "2:CD2/movie.avi" is a file of a part subfolder whose marker says 2.
QList<scan::DiskName> names(const QStringList& files) {
    QList<scan::DiskName> out;
    for (QString f : files) {
        int folderPart = 0;
        if (f.size() > 2 && f[1] == u':') {
            folderPart = f.left(1).toInt();
            f = f.mid(2);
        }
        out.append({QFile::encodeName(QStringLiteral("/d/") + f), QStringLiteral("/d/") + f, folderPart});
    }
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
    QTest::newRow("glued markers") << QStringList{"DogvilleCD1.avi", "DogvilleCD2.avi"}
                                   << QStringList{"Dogville: DogvilleCD1.avi,DogvilleCD2.avi"};
    QTest::newRow("part subfolders, marked files")
        << QStringList{"1:CD1/Bleu.1993.cd1.avi", "2:CD2/Bleu.1993.cd2.avi"}
        << QStringList{"Bleu.1993: CD1/Bleu.1993.cd1.avi,CD2/Bleu.1993.cd2.avi"};
    QTest::newRow("part subfolders, the same name in each")
        << QStringList{"1:Disc1/movie.avi", "2:Disc2/movie.avi"} << QStringList{"movie: Disc1/movie.avi,Disc2/movie.avi"};
    QTest::newRow("part subfolders, a missing one") << QStringList{"1:CD1/movie.avi", "3:CD3/movie.avi"}
                                                   << QStringList{"movie: CD1/movie.avi,CD3/movie.avi [missing 2]"};
    QTest::newRow("a film alone in its part folder is a film")
        << QStringList{"2:CD2/Heat.avi", "Ran.avi"} << QStringList{"Heat: CD2/Heat.avi", "Ran: Ran.avi"};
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
    // Named a little differently from the film beside it, each would push the film out.
    QTest::newRow("sample after a blank") << "Zodiac (2007) sample.mkv" << QStringList{} << sample;
    QTest::newRow("sample first, in a Sample folder") << "sample-alien.1979.mkv" << QStringList{"Sample"} << sample;
    QTest::newRow("in a Sample folder, any name") << "alien.1979.mkv" << QStringList{"Alien", "SAMPLES"} << sample;
    QTest::newRow("sample with an underscore") << "Zodiac_SAMPLE.mkv" << QStringList{} << sample;
    QTest::newRow("trailer as a dotted word") << "Zodiac.2007.trailer.mkv" << QStringList{} << trailer;
    QTest::newRow("teaser in a Trailer folder") << "Zodiac teaser.mkv" << QStringList{"Trailer"} << trailer;
    QTest::newRow("teaser as a word") << "Zodiac.Teaser.2.mkv" << QStringList{} << trailer;
    QTest::newRow("-featurette") << "Heat (1995)-featurette.mkv" << QStringList{} << extra;
    QTest::newRow(".deleted") << "Heat.deleted.mkv" << QStringList{} << extra;
    QTest::newRow("_ behindthescenes") << "Heat_ behindthescenes.mkv" << QStringList{} << extra;
    QTest::newRow("-interview2") << "Heat-Interview2.mkv" << QStringList{} << extra;
    QTest::newRow("-clip") << "Heat-clip.mkv" << QStringList{} << extra;
    QTest::newRow("-scene, -short, -other") << "Heat-short.mkv" << QStringList{} << extra;
    QTest::newRow("in Featurette") << "Heat.mkv" << QStringList{"Heat", "featurette"} << extra;
    QTest::newRow("in Interviews") << "Heat.mkv" << QStringList{"Interviews"} << extra;
    QTest::newRow("in Other") << "Heat.mkv" << QStringList{"Other"} << extra;
    QTest::newRow("in Clips") << "Heat.mkv" << QStringList{"Clips"} << extra;
    QTest::newRow("in Scenes") << "Heat.mkv" << QStringList{"Scenes"} << extra;
    QTest::newRow("in Deleted") << "Heat.mkv" << QStringList{"Deleted"} << extra;
    QTest::newRow("teaser inside a word") << "The.Teasers.1999.mkv" << QStringList{} << -1;
    QTest::newRow("a title ending in Other after a blank") << "The Other.mkv" << QStringList{} << -1;
    QTest::newRow("a short word inside the title") << "Short.Cuts.1993.mkv" << QStringList{} << -1;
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
