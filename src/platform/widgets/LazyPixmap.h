#pragma once
// A picture drawn the first time it is shown. A window sets every picture it may show when it is
// made; those it may never show, or not at once (the later frames of an animation, a button's face
// under the pointer), then cost nothing until they are needed. Copies share the one drawing.

#include <functional>
#include <memory>
#include <utility>

#include <QPixmap>

class LazyPixmap {
public:
    LazyPixmap() = default;
    LazyPixmap(const QPixmap& drawn) : m_state(std::make_shared<State>(State{{}, drawn})) {} // NOLINT: implicit
    explicit LazyPixmap(std::function<QPixmap()> draw)
        : m_state(std::make_shared<State>(State{std::move(draw), {}})) {}

    // The picture, drawn now if it was not yet; a null picture for a default-made one.
    const QPixmap& pixmap() const {
        static const QPixmap none;
        if (!m_state)
            return none;
        if (m_state->draw) {
            m_state->drawn = m_state->draw();
            m_state->draw = nullptr;
        }
        return m_state->drawn;
    }

private:
    struct State {
        std::function<QPixmap()> draw;
        QPixmap drawn;
    };
    std::shared_ptr<State> m_state;
};
