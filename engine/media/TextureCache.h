#pragma once

// The images of the game by file name ("bg.png"), found through resolveAssetPath. Sprites
// read their sizes from it (it is the ImageSizeProvider the platform installs at start) and
// the renderer reads the pixels.
//
// A missing or undecodable file is not an error the game sees: the image has no size (the
// sprite measures 0 x 0 and draws nothing) and one log line names the file, once per name for
// the life of the process, however many caches ask.
//
// Sizes and pixels are two steps. A size is read from the PNG file's header, without decoding
// it, so building a scene is cheap. With decoding ahead (the platform turns it on when frames
// are drawn), decodeAhead() hands the pictures a scene names to the decoding threads, and by
// the time the scene is first drawn its pixels are ready; image() waits for any that are
// not, or decodes on the spot what nobody asked for ahead. The platform calls it when a scene
// comes to show, and after any step that learnt a size for a picture not held
// (hasNamesToDecode), which a node just made for a shown scene may need: building a scene
// that is not shown yet decodes nothing. Without decoding ahead (the null renderer of
// headless runs), pixels are decoded only when asked for. A file whose header cannot be read
// is decoded at once to learn its size, as before; a picture whose header reads but whose
// body does not keeps its size and draws nothing.
//
// Memory: of a large picture, less is kept where it draws the same (Bitmap::placement says
// where the kept pixels sit; the size stays the file's): a picture of one colour keeps its one
// pixel, and a picture with empty margins the rectangle round what it shows, with a border of
// one empty pixel. Once the renderer has uploaded a
// picture, the pixels in memory are released and only its device copy remains (on a machine
// without a GPU that is memory too). Decoded pictures are kept across scene changes, so a
// screen visited again draws at once, but only within a budget. Whenever the scenes shown
// change the platform calls trim() with them: pictures none of them names are dropped,
// least recently drawn first, until the kept pixels fit the budget again (when a scene comes
// to show, its pictures still to be decoded, the budget is nothing: see Platform.h), and
// then decodeAhead() for the pictures they name that are not kept. Pictures a shown scene
// names are never dropped, so a scene larger than the budget still draws whole.

#include "engine/core/BackgroundLoader.h"
#include "engine/media/Bitmap.h"
#include "engine/scene/Sprite.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

// What decoding a picture gives: the pixels kept of it, and where they sit in the picture.
struct DecodedPicture {
    SDL_Surface* surface = nullptr;
    Bitmap::Placement placement;
};

class TextureCache : public ImageSizeProvider {
public:
    // The pictures kept in all, those of the live scenes included: the screen just left keeps
    // its pictures while there is room, so going back to it (a level screen, the last
    // mini-game) decodes nothing. 12 MB holds a screen or two (a view or a screen names 4 to
    // 23 MB). It is no larger because memory is what the game has least of: on a machine
    // without a GPU the JVM, the software renderer and its code take about 130 MB before the
    // first picture.
    static constexpr size_t kBudgetBytes = size_t(12) << 20;
    // Threads that decode ahead: enough to decode a new scene within a 0.5 s half-fade on a
    // small phone, few enough to leave the main thread its core.
    static constexpr int kDecodingThreads = 3;

    explicit TextureCache(size_t budgetBytes = kBudgetBytes);
    ~TextureCache() override;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    std::optional<Size> imageSize(const std::string& name) override;

    // The decoded image; null when the file is missing or undecodable. Waits for the decoding
    // threads when they are on it.
    Bitmap* image(const std::string& name);
    // True when image() would not wait: the picture is decoded, failed, or not asked ahead.
    bool isReady(const std::string& name);
    // Pictures handed to the decoding threads and not finished yet.
    size_t decodesUnderWay() { return m_loader.unfinished(); }

    // The device lost its copies: images whose pixels were released are dropped, to be
    // decoded again when they are next drawn.
    void dropImagesWithoutPixels();

    // Whether learning a size starts decoding the pixels on the decoding threads.
    void setDecodingAhead(bool ahead);
    bool decodesAhead() const { return m_decodeAhead; }

    // True while the image is decoded and kept.
    bool holds(const std::string& name) const;
    // True while it is kept or handed to the decoding threads.
    bool holdsOrDecodes(const std::string& name) const;
    // Bytes of the pictures kept now, decoded in memory or uploaded to the device.
    size_t bytesHeld() const { return m_bytesHeld; }
    size_t budget() const { return m_budget; }
    void setBudget(size_t bytes) { m_budget = bytes; }

    // Drops decoded images that no node of the trees under `roots` names, least recently
    // used first, until the rest fit the budget. Names counted: sprites (buttons included),
    // the sprites of progress bars and the textures of particle systems; invisible nodes
    // count, they may show again. Dropping an image destroys its bitmap unless someone else
    // holds it, which releases its device copy; its size stays known.
    void trim(const std::vector<const Node*>& roots);
    // The same, down to `budget` bytes instead of the cache's own. Pictures queued for
    // decoding that no tree names are taken off the queue (unless a thread has started them).
    void trim(const std::vector<const Node*>& roots, size_t budget);
    // With decoding ahead on, hands to the decoding threads every picture the trees under
    // `roots` name that is neither kept nor queued: a scene's that comes to show, a node's
    // made for a scene shown.
    void decodeAhead(const std::vector<const Node*>& roots);
    // True when a size was learnt, with decoding ahead on, for a picture not held since the
    // last decodeAhead().
    bool hasNamesToDecode() const { return m_namesToDecode; }

private:
    struct Entry {
        std::optional<Size> size;
        Ref<Bitmap> bitmap;
        bool queued = false; // handed to the decoding threads, result not taken yet
        uint64_t lastUse = 0;
    };

    // Finds the file; false (reported once) when it is missing.
    bool locate(const std::string& name, std::string& path);
    Entry* decodeNow(const std::string& name, const std::string& path);
    // Turns a decoded picture (taken over; null for a failed decode) into the entry's bitmap;
    // false when it failed.
    bool keep(const std::string& name, Entry& entry, DecodedPicture* picture);
    void markFailed(const std::string& name, const char* reason);
    // Takes every decode finished ahead into its entry.
    void collectDecoded();
    void queueDecode(const std::string& name, const std::string& path);
    // Drops the entry's bitmap; its size stays known.
    void forget(Entry& entry);

    size_t m_budget;
    bool m_decodeAhead = false;
    bool m_namesToDecode = false; // see hasNamesToDecode()
    std::unordered_map<std::string, Entry> m_entries;
    // Names that failed, so a missing file is not searched for on every frame.
    std::unordered_set<std::string> m_failed;
    size_t m_bytesHeld = 0;
    uint64_t m_useClock = 0;
    // Declared last: destroyed first, its threads stopped before the rest goes.
    BackgroundLoader<DecodedPicture*> m_loader;
};

} // namespace engine
