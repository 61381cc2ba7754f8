// Choosing a scanned film's title.
#include "scan/FilmTitle.h"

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

ChosenTitle chooseTitle(const QString& nfoTitleGiven, const QString& nameGiven, const QString& folderNameGiven) {
    // A name made of control characters alone is no title.
    const QString nfoTitle = controlchars::dropped(nfoTitleGiven);
    const QString name = controlchars::dropped(nameGiven);
    const QString folderName = controlchars::dropped(folderNameGiven);
    const auto stored = [](const QString& title, TitleFrom from) {
        return ChosenTitle{asStored(title.simplified(), store::field::Title, true), from};
    };
    if (!nfoTitle.simplified().isEmpty())
        return stored(nfoTitle, TitleFrom::Nfo);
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
