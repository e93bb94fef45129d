// The base of everything a weak handle can point at (scene objects and components), and the
// handle itself: a Ref reads as absent once its target is destroyed, it never dangles.
#pragma once

#include <memory>
#include <vector>

namespace engine {

class Object {
 public:
  virtual ~Object() = default;
  bool IsAlive() const { return life_ != nullptr; }
  const std::shared_ptr<const int>& LifeToken() const { return life_; }

 protected:
  Object() : life_(std::make_shared<const int>(0)) {}
  // A copy is a new object with a life of its own.
  Object(const Object&) : Object() {}
  Object& operator=(const Object&) { return *this; }
  // Called by the engine when the object is really destroyed; every Ref to it reads absent.
  void EndLife() { life_.reset(); }

 private:
  std::shared_ptr<const int> life_;
};

class RefBase;

// Active while a template is being copied: every Ref copied or assigned in that time registers
// itself so that references pointing inside the template can be redirected to the copy. A Ref
// that dies meanwhile (a temporary, or a vector element left behind when the vector grows)
// takes itself off the list again, so the remapping only ever touches live Refs.
class CloneContext {
 public:
  CloneContext();
  ~CloneContext();
  CloneContext(const CloneContext&) = delete;
  CloneContext& operator=(const CloneContext&) = delete;

  static CloneContext* Active();
  void Map(const Object* original, Object* copy) { map_.push_back({original, copy}); }
  // Redirects every tracked Ref whose target was copied.
  void Remap();

 private:
  friend class RefBase;
  struct Pair {
    const Object* original;
    Object* copy;
  };
  void Track(RefBase* ref);
  void Untrack(RefBase* ref);

  // Dead Refs are mostly the latest ones (temporaries), so the search starts at the back.
  std::vector<RefBase*> refs_;
  std::vector<Pair> map_;
  CloneContext* previous_;
};

class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(const Object* target) { Reset(target); }
  RefBase(const RefBase& o) : target_(o.target_), life_(o.life_) {
    if (auto* ctx = CloneContext::Active()) ctx->Track(this);
  }
  RefBase& operator=(const RefBase& o) {
    target_ = o.target_;
    life_ = o.life_;
    if (!tracker_)
      if (auto* ctx = CloneContext::Active()) ctx->Track(this);
    return *this;
  }
  ~RefBase() {
    if (tracker_) tracker_->Untrack(this);
  }
  bool Alive() const { return target_ != nullptr && !life_.expired(); }
  Object* RawObject() const { return Alive() ? target_ : nullptr; }

 protected:
  void Reset(const Object* target) {
    target_ = const_cast<Object*>(target);
    life_ = target ? std::weak_ptr<const int>(target->LifeToken()) : std::weak_ptr<const int>();
    if (target && !target->IsAlive()) target_ = nullptr;
  }

 private:
  friend class CloneContext;
  Object* target_ = nullptr;
  std::weak_ptr<const int> life_;
  // The copy under way that will remap this Ref, if any.
  CloneContext* tracker_ = nullptr;
};

// Weak handle to a scene object or component. `if (ref)` tells whether the target still exists.
template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : RefBase(target) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : RefBase(o) {}

  T* get() const { return static_cast<T*>(RawObject()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return Alive(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
};

}  // namespace engine
