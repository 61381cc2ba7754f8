// Writes the program's five sounds, synthesised, as 16-bit mono PCM WAV files 01.wav .. 05.wav into
// the folder given as the first argument: a soft hover tick, a crisp click, a whoosh, a chime and a
// short musical sting.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int rate = 44100;
constexpr double pi = 3.14159265358979323846;

using Signal = std::vector<double>;

Signal silence(double seconds) {
    return Signal(size_t(seconds * rate), 0.0);
}

// Deterministic noise, so every build writes the same files.
class Noise {
public:
    double next() {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(m_state >> 11) / double(1ULL << 53) * 2.0 - 1.0;
    }

private:
    std::uint64_t m_state = 0x4b6f76616c74ULL;
};

double expDecay(double t, double tau) {
    return std::exp(-t / tau);
}
double attack(double t, double seconds) {
    return t >= seconds ? 1.0 : t / seconds;
}

// Adds a decaying sine starting at `start`, with an optional pitch glide towards `endFrequency`.
void addTone(Signal& out, double start, double frequency, double amplitude, double tau,
             double endFrequency = 0, double attackSeconds = 0.002) {
    double phase = 0;
    for (size_t i = size_t(start * rate); i < out.size(); ++i) {
        const double t = double(i) / rate - start;
        const double f =
            endFrequency > 0 ? endFrequency + (frequency - endFrequency) * expDecay(t, tau) : frequency;
        phase += 2 * pi * f / rate;
        out[i] += amplitude * attack(t, attackSeconds) * expDecay(t, tau) * std::sin(phase);
    }
}

// A bell: inharmonic partials, the higher ones dying sooner.
void addBell(Signal& out, double start, double frequency, double amplitude) {
    const double ratios[] = {1.0, 2.0, 2.76, 4.07, 5.4};
    const double levels[] = {1.0, 0.45, 0.3, 0.15, 0.08};
    const double decays[] = {0.55, 0.35, 0.22, 0.14, 0.08};
    for (int p = 0; p < 5; ++p)
        addTone(out, start, frequency * ratios[p], amplitude * levels[p], decays[p], 0, 0.001);
}

// A plucked synth note: a few harmonics falling off as 1/n, slightly detuned for width.
void addPluck(Signal& out, double start, double frequency, double amplitude, double tau) {
    for (int n = 1; n <= 6; ++n) {
        addTone(out, start, frequency * n, amplitude / n, tau / (1 + 0.35 * n), 0, 0.004);
        addTone(out, start, frequency * n * 1.004, amplitude / n * 0.5, tau / (1 + 0.35 * n), 0, 0.004);
    }
}

// A soft pad note: a swell, a hold and a release, with a slow vibrato.
void addPad(Signal& out, double start, double length, double frequency, double amplitude) {
    double phase = 0;
    for (size_t i = size_t(start * rate); i < out.size(); ++i) {
        const double t = double(i) / rate - start;
        if (t > length)
            break;
        const double swell = std::min(1.0, t / 0.12);
        const double release = t > length - 0.6 ? (length - t) / 0.6 : 1.0;
        phase += 2 * pi * frequency * (1 + 0.003 * std::sin(2 * pi * 5.5 * t)) / rate;
        const double wave = std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase);
        out[i] += amplitude * swell * release * wave;
    }
}

// A state-variable band-pass filter whose centre moves with time.
Signal bandPass(const Signal& in, double (*centre)(double t), double q) {
    Signal out(in.size());
    double low = 0, band = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        const double f = 2 * std::sin(pi * centre(double(i) / rate) / rate);
        const double high = in[i] - low - band / q;
        band += f * high;
        low += f * band;
        out[i] = band;
    }
    return out;
}

void echo(Signal& s, double delay, double feedback) {
    const size_t d = size_t(delay * rate);
    for (size_t i = d; i < s.size(); ++i)
        s[i] += feedback * s[i - d];
}

// Scales to the peak level asked for and fades the last few milliseconds, so no file ends in a click.
void finish(Signal& s, double peak) {
    double highest = 0;
    for (double v : s)
        highest = std::max(highest, std::abs(v));
    const double gain = highest > 0 ? peak / highest : 0;
    const size_t fade = size_t(0.01 * rate);
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] *= gain;
        if (i + fade > s.size())
            s[i] *= double(s.size() - i) / fade;
    }
}

Signal hoverTick() {
    Signal s = silence(0.09);
    addTone(s, 0, 1760, 0.6, 0.018);
    addTone(s, 0, 2640, 0.3, 0.010);
    Noise noise;
    for (size_t i = 0; i < size_t(0.004 * rate); ++i)
        s[i] += 0.15 * noise.next() * (1 - double(i) / (0.004 * rate));
    finish(s, 0.22);
    return s;
}

Signal click() {
    Signal s = silence(0.12);
    Noise noise;
    double previous = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        const double n = noise.next();
        s[i] += 0.8 * (n - previous) * expDecay(t, 0.004); // high-passed snap
        previous = n;
    }
    addTone(s, 0, 950, 0.7, 0.018, 620);
    addTone(s, 0, 3200, 0.25, 0.008);
    finish(s, 0.55);
    return s;
}

double whooshCentre(double t) {
    return 350 + 3200 * std::pow(std::sin(pi * std::min(t / 0.5, 1.0)), 2);
}

Signal whoosh() {
    Signal raw = silence(0.5);
    Noise noise;
    for (double& v : raw)
        v = noise.next();
    Signal s = bandPass(raw, whooshCentre, 2.5);
    for (size_t i = 0; i < s.size(); ++i) {
        const double x = double(i) / s.size();
        s[i] *= std::pow(std::sin(pi * std::pow(x, 0.8)), 2); // swells in, trails off
    }
    finish(s, 0.45);
    return s;
}

Signal chime() {
    Signal s = silence(0.9);
    addBell(s, 0.0, 1318.5, 0.8);  // E6
    addBell(s, 0.09, 1975.5, 0.7); // B6
    echo(s, 0.11, 0.25);
    finish(s, 0.5);
    return s;
}

Signal sting() {
    Signal s = silence(2.0);
    const double arpeggio[] = {523.25, 659.26, 783.99, 1046.5}; // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i)
        addPluck(s, 0.12 * i, arpeggio[i], 0.5, 0.35);
    const double chord[] = {261.63, 392.0, 523.25, 659.26, 783.99}; // C4 G4 C5 E5 G5
    for (double f : chord)
        addPad(s, 0.48, 1.45, f, 0.22);
    addBell(s, 0.48, 2093.0, 0.25); // a C7 sparkle on the chord
    echo(s, 0.18, 0.3);
    finish(s, 0.6);
    return s;
}

bool writeWav(const QString& path, const Signal& s) {
    QByteArray data;
    data.reserve(int(s.size() * 2));
    for (double v : s) {
        const auto sample = std::int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
        data.append(char(sample & 0xff));
        data.append(char((sample >> 8) & 0xff));
    }
    auto le32 = [](quint32 v) {
        const char bytes[] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
        return QByteArray(bytes, 4);
    };
    auto le16 = [](quint16 v) {
        const char bytes[] = {char(v & 0xff), char(v >> 8)};
        return QByteArray(bytes, 2);
    };
    QByteArray file = "RIFF" + le32(quint32(36 + data.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
                      le32(rate) + le32(rate * 2) + le16(2) + le16(16) + "data" + le32(quint32(data.size())) +
                      data;
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(file) == file.size() && out.commit();
}

} // namespace

int main(int argc, char** argv) {
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: kovalt-soundgen <folder>\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        err << "cannot create " << folder << "\n";
        return 1;
    }
    const std::pair<const char*, Signal> sounds[] = {
        {"01.wav", hoverTick()}, {"02.wav", click()}, {"03.wav", whoosh()},
        {"04.wav", chime()},     {"05.wav", sting()},
    };
    for (const auto& [name, signal] : sounds) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(name));
        if (!writeWav(path, signal)) {
            err << "cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
