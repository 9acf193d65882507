#pragma once
// A doubly linked list whose links live in its elements: a grid of 100,000
// cells would otherwise spend a node allocation on every cell for every list
// it stands in. An element stands in at most one list per links member.
// Window thread only.

#include <cstddef>
#include <iterator>

namespace pixvane::toolkit {

template <class T>
struct ListLinks {
  T* previous = nullptr;
  T* next = nullptr;
};

// `links` names the element's ListLinks<T> member, of T or of a base of T.
template <class T, auto links>
class IntrusiveList {
 public:
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = T*;

    Iterator() = default;
    explicit Iterator(T* at) : at_(at) {}
    T* operator*() const { return at_; }
    Iterator& operator++() {
      at_ = (at_->*links).next;
      return *this;
    }
    Iterator operator++(int) {
      Iterator was = *this;
      ++*this;
      return was;
    }
    friend bool operator==(Iterator, Iterator) = default;

   private:
    T* at_ = nullptr;
  };

  IntrusiveList() = default;
  IntrusiveList(const IntrusiveList&) = delete;
  IntrusiveList& operator=(const IntrusiveList&) = delete;

  Iterator begin() const { return Iterator(first_); }
  Iterator end() const { return {}; }
  bool empty() const { return first_ == nullptr; }
  T* last() const { return last_; }
  static T* previous(const T& item) { return (item.*links).previous; }

  // Links `item`, which stands in no list, right before `before`; last when
  // `before` is null.
  void insert(T& item, T* before) {
    ListLinks<T>& at = item.*links;
    at.next = before;
    at.previous = before ? (before->*links).previous : last_;
    (at.previous ? (at.previous->*links).next : first_) = &item;
    (before ? (before->*links).previous : last_) = &item;
  }

  void remove(T& item) {
    ListLinks<T>& at = item.*links;
    (at.previous ? (at.previous->*links).next : first_) = at.next;
    (at.next ? (at.next->*links).previous : last_) = at.previous;
    at = {};
  }

 private:
  T* first_ = nullptr;
  T* last_ = nullptr;
};

}  // namespace pixvane::toolkit
