#pragma once
// A canvas: a background colour and a picture drawn from the file bytes it
// keeps on disk, decoded in the background when it is first painted. Raises
// LeftPressed and RightReleased. Window thread only.

#include "toolkit/items/item_control.h"
#include "toolkit/pictures/picture_decoder.h"
#include "toolkit/pictures/stored_picture.h"

namespace pixvane::toolkit {

inline constexpr std::int64_t kButtonFace = 0xF0F0F0;

class CanvasItem : public ItemControl {
 public:
  CanvasItem(std::string name, ControlRef ref);
  ~CanvasItem() override;

  std::int64_t number(int property) const override;
  void setNumber(int property, std::int64_t value) override;
  Text text(int property) const override;
  void setText(int property, std::string_view value) override;
  std::unique_ptr<Control> makeClone(ControlRef ref) const override;

  void paint(QPainter& painter, const QWidget& host) const override;
  void leftPressed() override;
  void rightReleased() override;
  QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
  QString accessibleName() const override { return {}; }

  // What the canvas draws now, relative to itself.
  const DrawnPicture& drawnPicture() const;

 private:
  // What is drawn has changed: the old decoded picture is of no more use.
  void pictureChanged();
  void decodeLater() const;

  std::int64_t backColour_ = kButtonFace;
  std::int64_t penColour_ = 0;
  PictureMode mode_ = PictureMode::TopLeft;
  StoredPicture picture_;
  std::uint64_t pictureKey_;
};

}  // namespace pixvane::toolkit
