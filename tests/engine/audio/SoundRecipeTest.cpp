// Reading sound recipes from JSON and from the content folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "engine/audio/SoundRecipe.h"

namespace rb {
namespace {

// The numbers inside the first layer all differ, so a parser that stores one key's value in
// another key's field fails here. Two-element arrays fill a from/to pair, or rate and depth for
// the vibrato.
TEST(SoundRecipe, ReadsEveryField) {
  const auto j = nlohmann::json::parse(R"({"name":"zap","duration":0.3,"gain":0.5,"loop":true,"seed":7,"layers":[
    {"wave":"square","freq":[200,800],"sweep":"exp","volume":0.7,"delay":0.01,"attack":0.02,"decay":0.03,
     "sustain":0.4,"release":0.05,"length":0.2,"lowpass":[3000,500],"highpass":90,"vibrato":[6,0.5],"duty":0.25},
    {"wave":"noise"}]})");
  std::string error;
  // The result has to be asserted before use, since the lines below dereference it; on failure the
  // parser's own reason is printed.
  auto r = RecipeFromJson(j, error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->name, "zap");
  EXPECT_FLOAT_EQ(r->duration, 0.3f);
  EXPECT_FLOAT_EQ(r->gain, 0.5f);
  EXPECT_TRUE(r->loop);
  EXPECT_EQ(r->seed, 7u);
  // Asserted rather than expected, because both layers are indexed below.
  ASSERT_EQ(r->layers.size(), 2u);
  const SoundLayer& a = r->layers[0];
  EXPECT_EQ(a.wave, Wave::Square);
  EXPECT_EQ(a.sweep, Sweep::Exponential);
  EXPECT_FLOAT_EQ(a.freqFrom, 200);
  EXPECT_FLOAT_EQ(a.freqTo, 800);
  EXPECT_FLOAT_EQ(a.volume, 0.7f);
  EXPECT_FLOAT_EQ(a.delay, 0.01f);
  EXPECT_FLOAT_EQ(a.attack, 0.02f);
  EXPECT_FLOAT_EQ(a.decay, 0.03f);
  EXPECT_FLOAT_EQ(a.sustain, 0.4f);
  EXPECT_FLOAT_EQ(a.release, 0.05f);
  EXPECT_FLOAT_EQ(a.length, 0.2f);
  EXPECT_FLOAT_EQ(a.lowpassFrom, 3000);
  EXPECT_FLOAT_EQ(a.lowpassTo, 500);
  EXPECT_FLOAT_EQ(a.highpass, 90);
  EXPECT_FLOAT_EQ(a.vibratoRate, 6);
  EXPECT_FLOAT_EQ(a.vibratoDepth, 0.5f);
  EXPECT_FLOAT_EQ(a.duty, 0.25f);
  // Noise without a frequency is white noise, not a 440 Hz value noise.
  EXPECT_EQ(r->layers[1].freqFrom, 0.0f);
  EXPECT_EQ(r->layers[1].freqTo, 0.0f);
}

// A rejected recipe must give no result and also say why. Apart from the first row, which is no
// object at all, each row is a recipe with one thing wrong, so the reason can only come from that
// field.
TEST(SoundRecipe, BadRecipesAreRejectedWithTheReason) {
  // A valid layer, so that the rows about top-level keys are not rejected for their layers
  // instead.
  const std::string layer = R"({"wave":"sine"})";
  struct Case {
    std::string json;
    std::string reason;
  };
  // The reasons are fragments of the message, not its full text. Layers are counted from zero: a
  // bad second layer is reported as "layer 1". An explicit 'freq' of 0 is refused, although a
  // noise layer that leaves the key out ends up with 0. A 'duty' of exactly 1 is already out of
  // range.
  const Case cases[] = {
      {R"([1,2])", "must be an object"},
      {R"({"duration":0.2,"layers":[)" + layer + "]}", "'name'"},
      {R"({"name":"","duration":0.2,"layers":[)" + layer + "]}", "'name'"},
      {R"({"name":"a","layers":[)" + layer + "]}", "'duration' is missing"},
      {R"({"name":"a","duration":0,"layers":[)" + layer + "]}", "'duration'"},
      {R"({"name":"a","duration":"long","layers":[)" + layer + "]}", "'duration' must be a number"},
      {R"({"name":"a","duration":0.2,"gain":2,"layers":[)" + layer + "]}", "'gain'"},
      {R"({"name":"a","duration":0.2,"loop":1,"layers":[)" + layer + "]}", "'loop'"},
      {R"({"name":"a","duration":0.2,"seed":-3,"layers":[)" + layer + "]}", "'seed'"},
      {R"({"name":"a","duration":0.2,"layers":[]})", "'layers'"},
      {R"({"name":"a","duration":0.2})", "'layers'"},
      {R"({"name":"a","duration":0.2,"layers":[{"freq":200}]})", "layer 0: 'wave' is missing"},
      {R"({"name":"a","duration":0.2,"layers":[{"wave":"sqaure"}]})", "got 'sqaure'"},
      {R"({"name":"a","duration":0.2,"layers":[{"wave":"sine"},{"wave":"sine","freq":0}]})", "layer 1: 'freq'"},
      {R"({"name":"a","duration":0.2,"layers":[{"wave":"sine","freq":[1,2,3]}]})", "'freq'"},
      {R"({"name":"a","duration":0.2,"layers":[{"wave":"sine","sweep":"log"}]})", "'sweep'"},
      {R"({"name":"a","duration":0.2,"layers":[{"wave":"sine","sustain":1.5}]})", "'sustain'"},
      {R"({"name":"a","duration":0.2,"layers":[{"wave":"sine","attack":-0.1}]})", "'attack'"},
      {R"({"name":"a","duration":0.2,"layers":[{"wave":"sine","lowpass":[0,100]}]})", "'lowpass'"},
      {R"({"name":"a","duration":0.2,"layers":[{"wave":"sine","vibrato":5}]})", "'vibrato'"},
      {R"({"name":"a","duration":0.2,"layers":[{"wave":"square","duty":1}]})", "'duty'"},
  };
  for (const Case& c : cases) {
    // Fresh for each row, so a reason left by the row before can't satisfy this one.
    std::string error;
    // The rows must be well-formed JSON, because parse throws on a syntax error before the recipe
    // is looked at.
    EXPECT_FALSE(RecipeFromJson(nlohmann::json::parse(c.json), error)) << c.json;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " -> " << error;
  }
}

// Two degrees of trouble: an unknown wave costs the whole recipe, while an unknown key is only
// logged and the recipe stays.
TEST(SoundRecipe, BadRecipeInAListIsSkippedWithALogLine) {
  log::Capture cap;
  const auto recipes = ParseRecipes(R"([
    {"name":"good1","duration":0.1,"layers":[{"wave":"sine"}]},
    {"name":"broken","duration":0.1,"layers":[{"wave":"banjo"}]},
    {"name":"good2","duration":0.1,"layers":[{"wave":"noise","sustian":1}]}
  ])", "test.json");
  // The neighbours of the broken recipe survive in their order, so one mistake doesn't take the
  // rest of the list with it.
  ASSERT_EQ(recipes.size(), 2u);
  EXPECT_EQ(recipes[0].name, "good1");
  EXPECT_EQ(recipes[1].name, "good2");
  EXPECT_TRUE(cap.Contains("test.json: recipe 'broken' skipped")) << cap.Text();
  EXPECT_TRUE(cap.Contains("unknown key 'sustian'")) << cap.Text();

  // Text that can't be parsed at all gives an empty list and a log line, not an exception.
  EXPECT_TRUE(ParseRecipes("{not json", "broken.json").empty());
  EXPECT_TRUE(cap.Contains("broken.json is not valid JSON"));
}

TEST(SoundRecipe, LoadsAFolderInFileOrderAndLaterNamesWin) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test runs that go on at the same time out of each other's
  // folder.
  const fs::path dir = fs::temp_directory_path() / ("rb_sounds_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The stream is a temporary that closes at the end of the statement, so each file is complete on
  // disk before the folder is read.
  auto write = [&](const char* file, const char* text) { std::ofstream(dir / file) << text; };
  // Written before a.json, so the order of creation differs from the order of names that decides
  // which 'beep' wins. This file holds a list and a.json a single object; both forms are accepted.
  write("b.json", R"([{"name":"beep","duration":0.2,"layers":[{"wave":"sine","freq":900}]},
                      {"name":"boom","duration":0.5,"layers":[{"wave":"noise"}]}])");
  write("a.json", R"({"name":"beep","duration":0.1,"layers":[{"wave":"sine","freq":400}]})");
  write("c.json", "oops");
  write("notes.txt", "not a recipe");

  log::Capture cap;
  const auto recipes = LoadRecipes(dir.string());
  // Removed before the checks, so a failed assertion doesn't leave the folder behind.
  fs::remove_all(dir);
  // The two readable files define three recipes under two names: a repeated name replaces the
  // earlier recipe instead of adding another.
  ASSERT_EQ(recipes.size(), 2u);
  EXPECT_EQ(recipes[0].name, "beep");
  EXPECT_FLOAT_EQ(recipes[0].layers[0].freqFrom, 900);  // b.json comes after a.json
  EXPECT_EQ(recipes[1].name, "boom");
  EXPECT_TRUE(cap.Contains("'beep' is defined again in b.json"));
  EXPECT_TRUE(cap.Contains("c.json is not valid JSON"));

  EXPECT_TRUE(LoadRecipes((dir / "gone").string()).empty());
  EXPECT_TRUE(cap.Contains("not found"));
}

}  // namespace
}  // namespace rb
