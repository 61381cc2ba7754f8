// The insert confirmation's field rules, shared by every path that adds a film to the catalogue.
#include "store/NewRecord.h"

#include "platform/db/Table.h"
#include "store/CatalogueTables.h"

namespace store {

QList<FieldText> fieldTexts(const NewRecord& r) {
    QList<FieldText> out;
    out.append({field::Title, r.title});
    if (!r.kind.isEmpty())
        out.append({field::Kind, r.kind});
    out.append({field::Lenght, r.length.isEmpty() ? QStringLiteral("00:00:00") : r.length});
    out.append({field::Filesize, r.sizeMb.isEmpty() ? QStringLiteral("0") : r.sizeMb});
    out.append({field::Id, r.id});
    out.append({field::Ncd, r.parts});
    out.append({field::Vcodec, r.videoCodec});
    // The height is not tested: an empty height gives a frame size ending in "x", as it always has.
    if (!r.width.isEmpty())
        out.append({field::Videoformat, r.width + u'x' + r.height});
    if (!r.audioCodec.isEmpty())
        out.append({field::Acodec, r.audioCodec + u' ' + r.audioBitrate + QStringLiteral("k ") + r.sampleRate});
    out.append({field::Saw, r.saw ? QStringLiteral("true") : QStringLiteral("false")});
    if (!r.actor.isEmpty())
        out.append({field::Actors, r.actor});
    if (!r.plot.isEmpty())
        out.append({field::Trama, r.plot});
    if (!r.cover.isEmpty())
        out.append({field::Cover, r.cover});
    if (!r.rate.isEmpty())
        out.append({field::Rate, r.rate});
    return out;
}

void writeNewRecord(db::Table& table, const NewRecord& record) {
    for (const FieldText& f : fieldTexts(record))
        table.setFieldText(f.field, f.text);
}

} // namespace store
