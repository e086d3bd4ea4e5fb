#pragma once
// A fresh engine with a scene built from JSON text, and what the 3D view gathers from it: the
// batches' instances by primitive and colour, the shadows and the view point.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene_library.h"
#include "render/draw_list.h"
#include "render/scene_collector.h"
#include "setup/game_setup.h"

namespace viewtest {

class ViewTest : public ::testing::Test {
public:
    // A new engine with only this scene, loaded, before its first frame.
    void Load(const std::string& objects_json) {
        SetUpGame();
        engine_ = std::make_unique<platform::Engine>();
        const platform::Status added =
            engine_->library().AddScene("View", R"({"objects": )" + objects_json + "}");
        ASSERT_TRUE(added.ok()) << added.error();
        const platform::Status loaded = engine_->LoadScene("View");
        ASSERT_TRUE(loaded.ok()) << loaded.error();
    }

    platform::Engine& engine() { return *engine_; }
    platform::SceneObject& Obj(const std::string& path) {
        platform::SceneObject* o = engine_->Find(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }

    const render::DrawList& Collect() {
        collector_.Collect(*engine_, list_);
        return list_;
    }
    // The instances of a primitive gathered last, of every picture.
    std::vector<render::Instance> Instances(render::Primitive p) const {
        std::vector<render::Instance> out;
        for (const render::Batch& b : list_.batches())
            if (b.primitive == p) out.insert(out.end(), b.instances.begin(), b.instances.end());
        return out;
    }
    // Those of that colour.
    std::vector<render::Instance> Instances(render::Primitive p, const glm::vec4& color) const {
        std::vector<render::Instance> out;
        for (const render::Instance& i : Instances(p))
            if (glm::all(glm::lessThan(glm::abs(i.color - color), glm::vec4(1e-4f)))) out.push_back(i);
        return out;
    }
    // Log lines containing text.
    int LogLinesWith(const std::string& text) const {
        int n = 0;
        for (const std::string& line : engine_->log().Lines()) n += line.find(text) != std::string::npos;
        return n;
    }

    std::unique_ptr<platform::Engine> engine_;
    render::SceneCollector collector_;
    render::DrawList list_;
};

}  // namespace viewtest
