// SPDX-License-Identifier: LGPL-3.0-or-later
// korvanda-reference-session [--language=fr] SEED KEYFILE SCREENFILE: writes
// the key script of one session that passes every screen of the quiz, for
// korvanda-replay --seed SEED (and the same --language), and the list of
// those screens: "NAME FRAME KIND" a line, the frame number korvanda-replay
// gives the screen and whether it is a key wait or a pause. The answers come
// from the program's own generator, so the name mode is answered right where
// the session means it to be. The French session types the French names and
// commands, in UTF-8 as a key script holds them.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "map/waterway_catalogue.h"
#include "map/waterway_french_names.h"
#include "platform/system/random.h"
#include "platform/graphics/text_encoding.h"

namespace {

// Counts the frames the replay writes: one each time the program waits for
// a key (before every key it reads) and one at every pause.
class Session {
public:
    Session(unsigned seed, Language language) : language_(language) { seedRandom(seed); }

    // Keys that are read one each; `text` is key script text without <names>,
    // in UTF-8: one key a character.
    void type(std::string_view text) {
        keys_ += text;
        for (std::string_view rest = text; !rest.empty(); ++keysRead_) rest.remove_prefix(decodeUtf8(rest).length);
    }
    void escape() {
        keys_ += "<esc>";
        ++keysRead_;
    }
    // The next frame is a key wait showing `screen`.
    void atKeyWait(std::string_view screen) { note(screen, "key"); }
    // The keys typed lead to a pause, the next frame; `screen` names it.
    void pause(std::string_view screen = {}) {
        if (!screen.empty()) note(screen, "pause");
        ++pauses_;
    }
    // A name-mode turn begins: the program picks the waterway to ask.
    void newTurn() { asked_ = nextRandom() % kWaterwayCount; }
    std::string asked() const { return nameOf(asked_); }
    // A real name, not the one asked.
    std::string notAsked() const { return nameOf(asked_ == 0 ? 1 : 0); }
    // The edition's word for a command or a text.
    std::string_view word(std::string_view english, std::string_view french) const {
        return language_ == Language::French ? french : english;
    }
    bool french() const { return language_ == Language::French; }

    const std::string& keys() const { return keys_; }
    const std::string& screens() const { return screens_; }

private:
    std::string nameOf(int index) const {
        return utf8FromProgramText(waterwayNamesIn(language_)[static_cast<std::size_t>(index)]);
    }

    void note(std::string_view screen, const char* kind) {
        screens_ += std::string(screen) + ' ' + std::to_string(keysRead_ + pauses_ + 1) + ' ' + kind + '\n';
    }

    std::string keys_;
    std::string screens_;
    std::size_t keysRead_ = 0;
    std::size_t pauses_ = 0;
    int asked_ = 0;
    Language language_;
};

Session wholeQuiz(unsigned seed, Language language) {
    Session s(seed, language);
    const std::string list = std::string(s.word("list", "liste")) + "\n";
    const std::string end = std::string(s.word("end", "fin")) + "\n";
    s.atKeyWait("title");
    s.type("x");
    s.atKeyWait("menu");
    // The name mode: right, wrong, misspelt, then the list.
    s.type("2");
    s.newTurn();
    s.atKeyWait("name-prompt");
    s.type(s.asked() + "\n");
    s.pause("correct");
    s.newTurn();
    s.type(s.notAsked() + "\n");
    s.atKeyWait("wrong");
    s.type("k");
    s.newTurn();
    s.type(s.word("hudsen bay\n", "baie d'hudsen\n"));
    s.atKeyWait("misspelt");
    s.type("k");
    s.newTurn();
    s.type(list);
    s.atKeyWait("list");
    s.type("k");  // back to the same waterway
    s.type(end);
    s.atKeyWait("menu-after-a-mode");
    // The find mode: found, not found.
    s.type("1");
    s.atKeyWait("find-prompt");
    s.type(s.word("hudson bay\n", "baie d'hudson\n"));
    s.atKeyWait("found");
    s.type("k");
    if (s.french()) {
        // The longest French name, typed as a learner may: without accents
        // and with a space for the hyphen; drawn smaller to fit its panel.
        s.type("detroit de la reine charlotte\n");
        s.atKeyWait("found-longest-name");
        s.type("k");
        s.type("lac érié typed ’with’ œ ç\n");
        s.pause("not-found-accented-line");
    }
    s.type(s.word("hudsen bay\n", "baie d'hudsen\n"));
    s.pause("not-found");
    if (s.french()) {
        // No wrap of the score in French: its line is seen at every verdict.
        s.type(end);
        s.escape();
        s.pause("farewell");
        return s;
    }
    // The name mode afresh: 32,767 right answers, then one more.
    s.type("end\n2");
    for (int answer = 1; answer <= 32767; ++answer) {
        s.newTurn();
        s.type(s.asked() + "\n");
        s.pause();
    }
    s.newTurn();
    s.type(s.asked() + "\n");
    s.pause("score-wrap");
    s.type("end\n");
    s.escape();
    s.pause("farewell");
    return s;
}

bool write(const char* path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    Language language = Language::English;
    if (argc == 5 && std::string_view(argv[1]) == "--language=fr") {
        language = Language::French;
        ++argv;
        --argc;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: korvanda-reference-session [--language=fr] SEED KEYFILE SCREENFILE\n");
        return 2;
    }
    char* end = nullptr;
    const unsigned long seed = std::strtoul(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0') {
        std::fprintf(stderr, "korvanda-reference-session: the seed must be a number\n");
        return 2;
    }
    // The program seeds its generator with the start time's low 16 bits.
    const Session session = wholeQuiz(static_cast<unsigned>(seed & 0xFFFF), language);
    if (!write(argv[2], session.keys()) || !write(argv[3], session.screens())) {
        std::fprintf(stderr, "korvanda-reference-session: cannot write %s or %s\n", argv[2], argv[3]);
        return 2;
    }
    return 0;
}
