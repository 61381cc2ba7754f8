// Grouping a folder's film files into films by their part markers.
#include "scan/PartGroups.h"

#include <QHash>

#include <algorithm>
#include <optional>

#include "scan/PartMarker.h"

namespace scan {

namespace {

// Highest part number for which missing parts are worked out; a marker such as "CD120" is no
// reason to list a hundred missing parts.
constexpr int kMaxListedPart = 20;

// The grouping key of a name with its marker taken out: case and separators at its ends ignored.
QString keyOf(const QString& stem) {
    QString key = stem.toLower();
    static const QString separators = QStringLiteral(" ._-");
    while (!key.isEmpty() && separators.contains(key.back()))
        key.chop(1);
    while (!key.isEmpty() && separators.contains(key.front()))
        key.remove(0, 1);
    return key;
}

QString tidyStem(QString stem) {
    static const QString separators = QStringLiteral(" ._-");
    while (!stem.isEmpty() && separators.contains(stem.back()))
        stem.chop(1);
    return stem;
}

struct Candidate {
    DiskName file;
    QString base;
    std::optional<PartMarker> marker;
    bool markerFromFolder = false; // the number is its subfolder's ("CD2/movie.avi")
};

} // namespace

QString baseNameOf(const DiskName& file) {
    const QString name = lastName(file.shown);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

QList<PartGroup> groupParts(const QList<DiskName>& files) {
    QList<Candidate> candidates;
    QHash<QString, QList<int>> byKey; // key -> indexes into candidates
    QList<QString> keyOrder;
    for (const DiskName& file : files) {
        Candidate c{file, baseNameOf(file), std::nullopt};
        c.marker = partMarker(c.base);
        if (!c.marker && file.folderPart > 0) {
            c.marker = PartMarker{file.folderPart, 0, false, c.base};
            c.markerFromFolder = true;
        }
        const int index = int(candidates.size());
        candidates.append(c);
        if (c.marker) {
            const QString key = keyOf(c.marker->stem);
            if (!byKey.contains(key))
                keyOrder.append(key);
            byKey[key].append(index);
        }
    }
    // Which candidate starts which group: a marked file goes with the others of its key.
    QHash<int, PartGroup> groupAt; // first candidate index -> group
    QList<bool> taken(candidates.size(), false);
    for (const QString& key : std::as_const(keyOrder)) {
        QList<int> members = byKey.value(key);
        const Candidate& first = candidates[members.first()];
        if (members.size() == 1 && first.marker->spelledPart && first.marker->total == 0)
            continue; // "Film Part 2" alone: a title of its own, read in full below
        if (members.size() == 1 && first.markerFromFolder)
            continue; // a film alone in its "CD2" folder, matched by no other: a film of its own
        std::stable_sort(members.begin(), members.end(),
                         [&](int a, int b) { return candidates[a].marker->number < candidates[b].marker->number; });
        PartGroup group;
        group.name = tidyStem(first.marker->stem);
        int highest = 0;
        QList<int> numbers;
        for (int m : std::as_const(members)) {
            const PartMarker& marker = *candidates[m].marker;
            if (numbers.contains(marker.number) && group.repeatedNumber == 0)
                group.repeatedNumber = marker.number;
            numbers.append(marker.number);
            highest = std::max({highest, marker.number, marker.total});
            group.files.append(candidates[m].file);
            taken[m] = true;
        }
        for (int n = 1; n <= std::min(highest, kMaxListedPart); ++n)
            if (!numbers.contains(n))
                group.missing.append(n);
        groupAt.insert(*std::min_element(members.begin(), members.end()), group);
    }
    QList<PartGroup> groups;
    for (int i = 0; i < candidates.size(); ++i) {
        if (groupAt.contains(i)) {
            groups.append(groupAt.take(i));
        } else if (!taken[i]) {
            PartGroup single;
            single.files = {candidates[i].file};
            single.name = candidates[i].base;
            groups.append(single);
        }
    }
    return groups;
}

} // namespace scan
