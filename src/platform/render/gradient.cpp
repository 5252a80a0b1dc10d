#include "platform/render/gradient.h"

#include <algorithm>
#include <cstddef>

namespace platform {
namespace {

// Interpolates a keyed value. Keys are sorted by time on a copy of their indices; gradients have a handful of
// keys, so this stays cheap without caching. The sort is an insertion sort: stable like std::stable_sort
// (keys at the same time keep their authored order) but without the temporary buffer that one takes from
// the heap at every call, which a meter or an effect evaluating its gradient each frame would pay for.
template <class Key, class Value, class Get>
Value EvaluateKeys(const std::vector<Key>& keys, float t, GradientMode mode, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    size_t order[16];
    std::vector<size_t> heap;
    size_t* idx = order;
    if (keys.size() > std::size(order)) {
        heap.resize(keys.size());
        idx = heap.data();
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        size_t j = i;
        for (; j > 0 && keys[idx[j - 1]].time > keys[i].time; --j) idx[j] = idx[j - 1];
        idx[j] = i;
    }

    const Key& first = keys[idx[0]];
    const Key& last = keys[idx[keys.size() - 1]];
    if (t <= first.time) return get(first);
    if (t >= last.time) return get(last);
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& hi = keys[idx[i]];
        if (t > hi.time) continue;
        if (mode == GradientMode::Fixed) return get(hi);
        const Key& lo = keys[idx[i - 1]];
        const float span = hi.time - lo.time;
        const float u = span > 0 ? (t - lo.time) / span : 1.0f;
        return get(lo) + (get(hi) - get(lo)) * u;
    }
    return get(last);
}

}  // namespace

Color Gradient::Evaluate(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    const Vector3 rgb = EvaluateKeys(colorKeys, t, mode, Vector3(1, 1, 1), [](const GradientColorKey& k) {
        return Vector3(k.color.r, k.color.g, k.color.b);
    });
    const float a = EvaluateKeys(alphaKeys, t, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return Color{rgb.x, rgb.y, rgb.z, a};
}

Gradient Gradient::Between(const Color& a, const Color& b) {
    Gradient g;
    g.colorKeys = {{a, 0}, {b, 1}};
    g.alphaKeys = {{a.a, 0}, {b.a, 1}};
    return g;
}

}  // namespace platform
