// AVI fixtures built in code.
#include "AviWriter.h"

#include <QFile>

namespace {

// Appends little-endian values to one growing buffer. begin() writes a size of zero and returns
// its offset, and end() fills the size in once the content is known. Offsets stay good because the
// buffer grows only at its end, so chunks nest freely, provided an inner chunk is ended before the
// one around it.
class Builder {
public:
    void u16(quint32 v) {
        m_out.append(char(v & 0xFF));
        m_out.append(char((v >> 8) & 0xFF));
    }
    void u32(quint32 v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    // Shorter codes are padded with spaces and longer ones cut, so a code takes exactly four bytes
    // and the fields after it keep their places.
    void fourcc(const QByteArray& code) { m_out.append(code.leftJustified(4, ' ', true)); }
    void raw(const QByteArray& bytes) { m_out.append(bytes); }
    // Starts a chunk (or a LIST with its type); returns the place of its size for end().
    qsizetype begin(const QByteArray& id, const QByteArray& listType = QByteArray()) {
        fourcc(id);
        const qsizetype at = m_out.size();
        u32(0);
        if (!listType.isEmpty())
            fourcc(listType);
        return at;
    }
    void end(qsizetype sizeAt) {
        // The size counts what follows the size field itself: a list's type is included, the id
        // and the size are not. With sizeAt 4 and a buffer of 30 bytes it is 30 - 4 - 4 = 22.
        const quint32 size = quint32(m_out.size() - sizeAt - 4);
        for (int i = 0; i < 4; ++i)
            m_out[sizeAt + i] = char((size >> (8 * i)) & 0xFF);
        // RIFF chunks start at even offsets. The padding byte is left out of this chunk's size but
        // counted in the enclosing list's, which is worked out later.
        if (size & 1)
            m_out.append('\0');
    }
    void junk(quint32 bytes) {
        const qsizetype j = begin("JUNK");
        raw(QByteArray(int(bytes), '\0'));
        end(j);
    }
    QByteArray& out() { return m_out; }

private:
    QByteArray m_out;
};

} // namespace

// Chunks are written in file order and closed from the inside out, so the header list's size
// covers both stream lists and any OpenDML list. The whole file is built in memory.
QByteArray AviWriter::bytes() const {
    Builder b;
    const qsizetype riff = b.begin("RIFF", formType);
    const qsizetype hdrl = b.begin("LIST", "hdrl");

    const qsizetype avih = b.begin("avih");
    b.u32(microSecPerFrame);
    b.u32(byteRate + 1'000'000); // dwMaxBytesPerSec
    b.u32(0);                    // dwPaddingGranularity
    b.u32(0x910);                // dwFlags: has index, interleaved, trust chunk type
    b.u32(frames);
    b.u32(0); // dwInitialFrames
    b.u32(audioStream ? 2 : 1);
    b.u32(1 << 20); // dwSuggestedBufferSize
    b.u32(width);
    b.u32(height);
    for (int i = 0; i < 4; ++i)
        b.u32(0);
    b.end(avih);

    if (junkBeforeStreams > 0)
        b.junk(junkBeforeStreams);

    const qsizetype video = b.begin("LIST", "strl");
    const qsizetype vstrh = b.begin("strh");
    b.fourcc("vids");
    b.fourcc(handler);
    b.u32(0);                                                            // dwFlags
    b.u32(0);                                                            // wPriority, wLanguage
    b.u32(0);                                                            // dwInitialFrames
    // Rate over scale gives the frames per second: 1,000,000 / 40,000 = 25.
    b.u32(microSecPerFrame);                                             // dwScale
    b.u32(1'000'000);                                                    // dwRate
    b.u32(0);                                                            // dwStart
    // The avih count stays at `frames` whatever is chosen here, so the two headers can disagree.
    b.u32(videoStreamLength.value_or(odmlTotalFrames.value_or(frames))); // dwLength
    b.u32(1 << 20);                                                      // dwSuggestedBufferSize
    b.u32(0xFFFFFFFF);                                                   // dwQuality
    b.u32(0);                                                            // dwSampleSize
    b.u16(0);
    b.u16(0);
    // The frame rectangle has 16-bit fields: a width or height above 65,535 keeps only its low 16
    // bits here, while the 32-bit fields elsewhere hold it whole.
    b.u16(width);
    b.u16(height);
    b.end(vstrh);
    const qsizetype vstrf = b.begin("strf");
    // The length of this header itself: three 4-byte fields, two 2-byte ones, then two 4-byte ones
    // and four zeros of 4 bytes make 40.
    b.u32(40);
    b.u32(width);
    b.u32(height);
    b.u16(1);  // biPlanes
    b.u16(24); // biBitCount
    b.fourcc(handler);
    b.u32(width * height * 3);
    for (int i = 0; i < 4; ++i)
        b.u32(0);
    b.end(vstrf);
    if (junkInVideoList > 0)
        b.junk(junkInVideoList);
    if (vprpInVideoList) {
        const qsizetype vprp = b.begin("vprp");
        b.u32(0); // VideoFormatToken
        b.u32(0); // VideoStandard
        // Whole frames per second, rounded down: 40,000 gives 25, 41,708 gives 23. A frame time of
        // zero is written as 0 instead of dividing by it.
        b.u32(microSecPerFrame ? 1'000'000 / microSecPerFrame : 0);
        b.u32(width);
        b.u32(height);
        b.u32(0x00040003); // frame aspect ratio 4:3
        b.u32(width);
        b.u32(height);
        b.u32(1); // nbFieldPerFrame
        for (int i = 0; i < 8; ++i)
            b.u32(0);
        b.end(vprp);
    }
    b.end(video);

    if (audioStream) {
        const qsizetype audio = b.begin("LIST", "strl");
        const qsizetype astrh = b.begin("strh");
        b.fourcc("auds");
        // Four zero bytes, which fourcc() could not give from an empty code: it would pad with
        // spaces.
        b.raw(QByteArray(4, '\0'));
        b.u32(0);
        b.u32(0);
        b.u32(0);
        b.u32(1);        // dwScale
        b.u32(byteRate); // dwRate
        b.u32(0);
        // Three seconds of sound, which matches the default 75 frames at 25 a second. It does not
        // follow `frames` when a test changes that.
        b.u32(byteRate * 3);
        b.u32(12000);
        b.u32(0xFFFFFFFF);
        b.u32(1);
        for (int i = 0; i < 4; ++i)
            b.u16(0);
        b.end(astrh);
        const qsizetype astrf = b.begin("strf");
        b.u16(audioTag);
        b.u16(channels);
        b.u32(sampleRate);
        b.u32(byteRate);
        b.u16(1); // nBlockAlign
        b.u16(0); // wBitsPerSample
        b.u16(0); // cbSize
        b.end(astrf);
        b.end(audio);
    }

    if (odmlTotalFrames) {
        const qsizetype odml = b.begin("LIST", "odml");
        const qsizetype dmlh = b.begin("dmlh");
        b.u32(*odmlTotalFrames);
        b.raw(QByteArray(244, '\0'));
        b.end(dmlh);
        b.end(odml);
    }
    b.end(hdrl);

    const qsizetype movi = b.begin("LIST", "movi");
    const qsizetype frame = b.begin("00dc");
    // One small frame of filler stands in the movi list, however many frames the headers announce.
    b.raw(QByteArray(16, '\x55'));
    b.end(frame);
    b.end(movi);
    b.end(riff);

    QByteArray& out = b.out();
    // This must come after end(riff), which would overwrite it. Only the four bytes after the
    // "RIFF" id change; the data keeps its real length.
    if (riffSize) {
        for (int i = 0; i < 4; ++i)
            out[4 + i] = char((*riffSize >> (8 * i)) & 0xFF);
    }
    return out;
}

bool AviWriter::write(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray data = bytes();
    if (file.write(data) != data.size())
        return false;
    // A fileLength at or below the built size leaves the file alone and never cuts it. Extending
    // it does not touch the RIFF size, which still tells of the built bytes.
    if (fileLength > quint64(data.size()) && !file.resize(qint64(fileLength)))
        return false;
    return true;
}
