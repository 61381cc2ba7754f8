// Choosing a scanned film's title.
#include "scan/FilmTitle.h"

#include <QRegularExpression>

#include "platform/ControlCharacters.h"
#include "platform/db/FieldText.h"
#include "scan/ReleaseName.h"
#include "store/CatalogueTables.h"

namespace scan {

int storedSize(const QString& field) {
    static const db::TableDef catalogue = store::catalogueDef();
    const int index = catalogue.fieldIndex(field);
    return index >= 0 ? catalogue.fields[index].size : 0;
}

QString asStored(const QString& text, const QString& field, bool capitals) {
    // Control characters never reach a record: the plot keeps its line ends, every other field is
    // one line.
    const auto lineEnds = field == store::field::Trama ? controlchars::LineEnds::Keep : controlchars::LineEnds::Blank;
    const QString clean = controlchars::dropped(text, lineEnds);
    const QString value = capitals ? clean.toUpper() : clean;
    const int size = storedSize(field);
    return size > 0 ? db::cutToSize(value, size) : value;
}

namespace {

// The film's name without the release group of its folder put before it: in
// "Mulholland.Drive.2001.DVDRip.XviD-XYZ" the files are "xyz-mlhd.avi" and "xyz-sample.avi".
// `abbreviated` tells whether what is left is a scene abbreviation ("mlhd": one short word) that
// names nothing the folder does not name better.
QString withoutFolderGroup(const QString& name, const QString& folderName, bool& abbreviated) {
    abbreviated = false;
    static const QRegularExpression group(QStringLiteral("[._ ].*-([A-Za-z0-9]{2,12})$"));
    const QRegularExpressionMatch m = group.match(folderName);
    if (!m.hasMatch())
        return name;
    const QString prefix = m.captured(1) + u'-';
    if (!name.startsWith(prefix, Qt::CaseInsensitive) || name.size() == prefix.size())
        return name;
    const QString rest = name.mid(prefix.size());
    static const QRegularExpression oneShortWord(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    abbreviated = oneShortWord.match(rest).hasMatch();
    return rest;
}

} // namespace

ChosenTitle chooseTitle(const QString& nfoTitleGiven, const QString& fileNameGiven, const QString& folderNameGiven) {
    // A name made of control characters alone is no title.
    const QString nfoTitle = controlchars::dropped(nfoTitleGiven);
    const QString fileName = controlchars::dropped(fileNameGiven);
    const QString folderName = controlchars::dropped(folderNameGiven);
    const auto stored = [](const QString& title, TitleFrom from) {
        return ChosenTitle{asStored(title.simplified(), store::field::Title, true), from};
    };
    if (!nfoTitle.simplified().isEmpty())
        return stored(nfoTitle, TitleFrom::Nfo);
    bool abbreviated = false;
    const QString name = withoutFolderGroup(fileName, folderName, abbreviated);
    if (abbreviated) {
        if (const QString fromFolder = titleFromReleaseName(folderName); !fromFolder.isEmpty())
            return stored(fromFolder, TitleFrom::Folder);
    }
    if (const QString fromName = titleFromReleaseName(name); !fromName.isEmpty())
        return stored(fromName, TitleFrom::Name);
    if (const QString fromFolder = titleFromReleaseName(folderName); !fromFolder.isEmpty())
        return stored(fromFolder, TitleFrom::Folder);
    // Nothing reads as a title ("movie.mkv" in a folder "Film"): the name as it is, never no title.
    if (!name.simplified().isEmpty())
        return stored(name, TitleFrom::Name);
    return stored(folderName, TitleFrom::Folder);
}

} // namespace scan
