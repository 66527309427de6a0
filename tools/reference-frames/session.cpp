// korvanda-reference-session SEED KEYFILE SCREENFILE: writes the key script
// of one session that passes every screen of the quiz, for korvanda-replay
// --seed SEED, and the list of those screens: "NAME FRAME KIND" a line, the
// frame number korvanda-replay gives the screen and whether it is a key
// wait or a pause. The answers come from the program's own generator, so
// the name mode is answered right where the session means it to be.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "map/waterway_catalogue.h"
#include "platform/random.h"

namespace {

// Counts the frames the replay writes: one each time the program waits for
// a key (before every key it reads) and one at every pause.
class Session {
public:
    explicit Session(unsigned seed) { seedRandom(seed); }

    // Keys that are read one each; `text` is key script text without <names>.
    void type(std::string_view text) {
        keys_ += text;
        keysRead_ += text.size();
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
    std::string asked() const { return std::string(waterwayNames[static_cast<std::size_t>(asked_)]); }
    // A real name, not the one asked.
    std::string notAsked() const { return std::string(waterwayNames[asked_ == 0 ? 1 : 0]); }

    const std::string& keys() const { return keys_; }
    const std::string& screens() const { return screens_; }

private:
    void note(std::string_view screen, const char* kind) {
        screens_ += std::string(screen) + ' ' + std::to_string(keysRead_ + pauses_ + 1) + ' ' + kind + '\n';
    }

    std::string keys_;
    std::string screens_;
    std::size_t keysRead_ = 0;
    std::size_t pauses_ = 0;
    int asked_ = 0;
};

Session wholeQuiz(unsigned seed) {
    Session s(seed);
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
    s.type("hudsen bay\n");
    s.atKeyWait("misspelt");
    s.type("k");
    s.newTurn();
    s.type("list\n");
    s.atKeyWait("list");
    s.type("k");  // back to the same waterway
    s.type("end\n");
    s.atKeyWait("menu-after-a-mode");
    // The find mode: found, not found.
    s.type("1");
    s.atKeyWait("find-prompt");
    s.type("hudson bay\n");
    s.atKeyWait("found");
    s.type("k");
    s.type("hudsen bay\n");
    s.pause("not-found");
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
    if (argc != 4) {
        std::fprintf(stderr, "usage: korvanda-reference-session SEED KEYFILE SCREENFILE\n");
        return 2;
    }
    char* end = nullptr;
    const unsigned long seed = std::strtoul(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0') {
        std::fprintf(stderr, "korvanda-reference-session: the seed must be a number\n");
        return 2;
    }
    // The program seeds its generator with the start time's low 16 bits.
    const Session session = wholeQuiz(static_cast<unsigned>(seed & 0xFFFF));
    if (!write(argv[2], session.keys()) || !write(argv[3], session.screens())) {
        std::fprintf(stderr, "korvanda-reference-session: cannot write %s or %s\n", argv[2], argv[3]);
        return 2;
    }
    return 0;
}
