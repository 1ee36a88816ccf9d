/*
 * Builds a bar and two end markers from prefabs under one parent and hands back all three or none.
 * Length, angle and both end points are used as given, so the caller must derive them from the
 * same two points. No state is kept between calls: each one adds new views and leaves earlier ones
 * in place.
 */
#include "ui/game/UILine.h"

#include <cstdio>

#include "data/DataSetting.h"
#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"

// snprintf cuts text that outgrows the buffer and still terminates it; {12.34, -5} gives "(12.3,
// -5.0)".
std::string UILine::FormatPosition(eng::Vec2 position) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", double(position.x), double(position.y));
    return buf;
}

eng::Node* UILine::Place(eng::Node& parent, const std::string& preName, eng::Vec2 position) {
    eng::Node* node = eng::Resources::Place("Prefabs/" + preName, parent);
    if (!node) return nullptr;
    // Counted from the top-left corner of the area, as the board's cell positions are.
    node->SetAnchors({0.0f, 1.0f});
    node->anchoredPosition = position;
    return node;
}

std::vector<eng::Node*> UILine::DrawLine(eng::Node& parent, const std::string& pointPreName,
                                         eng::Vec2 pointSize, const std::string& linePreName,
                                         float lineLength, float lineWidthPresent, float rad,
                                         eng::Vec2 anchoredPositionBegin,
                                         eng::Vec2 anchoredPositionEnd) {
    if (linePreName.empty()) return {};
    eng::log::Info("parent: ", parent.Name(), "linePreName: ", linePreName,
                   "lineLength: ", lineLength, " rad: ", rad, "anchoredPosition",
                   FormatPosition(anchoredPositionBegin));

    eng::Node* line = Place(parent, linePreName, anchoredPositionBegin);
    if (!line) return {};
    // The height read here is still the template's, so a height of 20 with a factor of 0.5 gives
    // 10.
    line->sizeDelta = {lineLength, line->sizeDelta.y * lineWidthPresent};
    line->rotation = rad;
    const DataSetting* settings = DataSetting::Instance();
    // Without settings the sound stays off.
    const bool sound = settings && settings->GetGameSound();
    if (auto* audio = line->GetComponent<eng::AudioSource>()) audio->SetEnabled(sound);

    eng::Node* first = Place(parent, pointPreName, anchoredPositionBegin);
    // The second marker is tried only after the first succeeded, so one null check covers both
    // failures.
    eng::Node* second = first ? Place(parent, pointPreName, anchoredPositionEnd) : nullptr;
    if (!second) {
        // A line without its markers is not drawn by halves: nothing stays behind.
        line->Destroy();
        if (first) first->Destroy();
        return {};
    }
    first->sizeDelta = pointSize;
    second->sizeDelta = pointSize;
    return {line, first, second};
}
