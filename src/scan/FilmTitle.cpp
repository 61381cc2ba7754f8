// Choosing a scanned film's title.
#include "scan/FilmTitle.h"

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
    const QString value = capitals ? text.toUpper() : text;
    const int size = storedSize(field);
    return size > 0 ? db::cutToSize(value, size) : value;
}

ChosenTitle chooseTitle(const QString& nfoTitle, const QString& name, const QString& folderName) {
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
